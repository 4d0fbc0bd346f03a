/*
 * Plays a recorded walk through Freemode and compares where the player stood at each of the
 * script's marks with the expected places. One loop steps the whole recording, collecting
 * positions, screen cover and event counts as it goes; most checks follow after it. FreemodeScript
 * is built again only for its frame numbers, so the recording must come from the same script, and
 * the first test writes it anew on request.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "engine/core/SceneQuery.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/settings/Settings.h"
#include "engine/xr/ReplayBackend.h"
#include "flow/LevelManager.h"
#include "rig/LocomotionManager.h"
#include "rig/PlayerRotation.h"
#include "rig/PlayerTeleport.h"
#include "rig/PlayerVR.h"
#include "rig/ScreenFader.h"
#include "rig/SmoothLocomotion.h"
#include "rig/ZarvPlayerController.h"
#include "tests/integration/FreemodeScript.h"
#include "tests/integration/LevelSession.h"
#include "tests/integration/ScriptRecording.h"

namespace ballpoint {
namespace {

using Mark = FreemodeScript::Mark;

// Regenerates content/replays/Freemode.input from the script (BALLPOINT_WRITE_REPLAY=1).
TEST(FreemodeReplayTest, GeneratesTheReplayWhenAsked) {
    if (!std::getenv("BALLPOINT_WRITE_REPLAY")) GTEST_SKIP() << "set BALLPOINT_WRITE_REPLAY=1 to regenerate";
    LevelManager::currentLevel.reset();
    FreemodeScript script;
    RecordScript("Freemode", "Freemode", script);
}

// Where the player stands and faces at one moment of the walk.
struct Place {
    Vector3 feet;  // the ground under the player: 1 m below the rig's root when standing
    float heading = 0;
    // The mode in use and the stored setting are kept apart, because the setting stays unset until
    // the player first switches.
    LocomotionType locomotion = LocomotionType::Teleport;
    int storedChoice = 0;
};

TEST(FreemodeReplayTest, WalksTurnsAndTeleportsThroughFreeMode) {
    LevelManager::currentLevel.reset();
    auto replay = ReplayBackend::Open(LevelSession::Replay("Freemode"));
    ASSERT_TRUE(replay) << replay.ErrorMessage();
    // The count has to be taken before the session takes over the backend.
    const int frames = static_cast<int>(replay.Value()->FrameCount());
    LevelSession session(std::move(replay).Value());
    ASSERT_TRUE(session.Load("Freemode"));

    ZarvPlayerController* player = FindFirst<ZarvPlayerController>();
    ASSERT_NE(player, nullptr);
    LocomotionManager* locomotion = player->GetComponent<LocomotionManager>();
    ASSERT_NE(locomotion, nullptr);
    PlayerTeleport* teleport = player->GetComponent<PlayerTeleport>();
    ScreenFader* fader = PlayerVR::Instance()->fader.Get();
    ASSERT_NE(fader, nullptr);
    Transform& body = player->GetTransform();

    int teleports = 0, snapTurns = 0, moves = 0;
    // The subscriptions are kept in locals so that they last through the whole playback.
    Subscription teleported = PlayerTeleport::OnAfterTeleport.Subscribe([&] { ++teleports; });
    Subscription turned = PlayerRotation::OnAfterRotate.Subscribe([&] { ++snapTurns; });
    Subscription moved = SmoothLocomotion::OnAfterMove.Subscribe([&] { ++moves; });

    FreemodeScript script;
    std::map<Mark, Place> places;
    bool sawInvalidColour = false;
    float deepestDim = 0;
    for (int frame = 0; frame < frames; ++frame) {
        session.World().Step();
        // A line whose start colour has no green counts as the colour for a refused landing. It is
        // looked for on every frame, as it shows only while the stick is held.
        if (LineRenderer* line = teleport->TeleportLine.Get(); line && line->IsEnabled() && line->startColor.g == 0) {
            sawInvalidColour = true;
        }
        // After the step with index frame, frame + 1 frames have been played. The stick is let go
        // at index 144 and DimmedFrame is 148, so this runs after four released frames: 4 / 72 s
        // at 10 levels a second is about 0.56, inside the limits.
        if (frame + 1 == script.DimmedFrame()) {
            EXPECT_GT(fader->CurrentLevel(), 0.3f);
            EXPECT_LT(fader->CurrentLevel(), 0.8f);
        }
        // Only the frames of the first jump count, which keeps the covered view after loading out
        // of the maximum.
        if (frame > script.ValidArcFrame() && frame < script.MarkFrame(Mark::FirstTeleportLanded)) {
            deepestDim = std::max(deepestDim, fader->CurrentLevel());
        }
        for (int m = 0; m < static_cast<int>(Mark::Count); ++m) {
            if (frame + 1 == script.MarkFrame(static_cast<Mark>(m))) {
                // The default of -1 marks a choice never stored, which differs from both stored
                // values, 0 for teleport and 1 for smooth locomotion.
                places[static_cast<Mark>(m)] = Place{body.Position() - Vector3{0, 1.0f, 0}, body.EulerAngles().y,
                                                    locomotion->SelectedLocomotion(),
                                                    Settings::GetInt(LocomotionManager::LOCOMOTION_KEY, -1)};
            }
        }
    }

    auto expectPlace = [&](Mark mark, Vector3 feet, float heading, LocomotionType type, int stored) {
        SCOPED_TRACE(static_cast<int>(mark));
        // A mark that was not reached gives a default Place at the origin, which fails the
        // position checks.
        const Place& place = places[mark];
        EXPECT_NEAR(place.feet.x, feet.x, 0.05f);
        EXPECT_NEAR(place.feet.y, feet.y, 0.01f);
        EXPECT_NEAR(place.feet.z, feet.z, 0.05f);
        // DeltaAngle takes the short way round, so a heading of 359.8 counts as 0.2 away from 0.
        EXPECT_NEAR(Mathf::DeltaAngle(place.heading, heading), 0, 0.5f);
        EXPECT_EQ(place.locomotion, type);
        EXPECT_EQ(place.storedChoice, stored);
    };
    // Standing on the floor about two metres ahead, where the left hand's arc came down.
    expectPlace(Mark::FirstTeleportLanded, {-0.2f, 0, 2.24f}, 0, LocomotionType::Teleport, -1);
    EXPECT_GT(deepestDim, 0.9f) << "the view was covered around the jump";
    // Turned right, aimed at the area where landing is refused, and stayed.
    expectPlace(Mark::RefusedAim, {-0.2f, 0, 2.24f}, 45, LocomotionType::Teleport, -1);
    EXPECT_TRUE(sawInvalidColour);
    expectPlace(Mark::TurnedBack, {-0.2f, 0, 2.24f}, 0, LocomotionType::Teleport, -1);
    // Two seconds at 1.25 m/s, the choice stored.
    expectPlace(Mark::Walked, {-0.2f, 0, 2.24f + 2.5f}, 0, LocomotionType::SmoothLocomotion, 1);
    // On the named platform's spot, facing back the way the player came, whatever the marker said.
    expectPlace(Mark::OnPlatform, {0, 0.6f, 7}, 180, LocomotionType::Teleport, 0);

    // The first jump and the one onto the platform; the refused aim must not add a third.
    EXPECT_EQ(teleports, 2);
    // One turn right and one back left: holding the stick for 18 frames may turn the player only
    // once.
    EXPECT_EQ(snapTurns, 2);
    EXPECT_GT(moves, 0);
    EXPECT_EQ(fader->CurrentLevel(), 0);
}

}  // namespace
}  // namespace ballpoint
