/*
 * Runs the real Level1 on an OpenXR session whose runtime is scripted. In the first test a
 * ControllerPlayer computes a frame of hand movement and a callback writes it into the live
 * script, from which the backend reads it like any headset's input; the test notes milestones on
 * the way and checks them at the end. The second test takes the focus away and gives it back, and
 * watches the session, the sound and the game state. InstallRuntime has to run before the backend
 * is opened.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "drawing/DrawingSphere.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/SceneQuery.h"
#include "engine/physics/RigidBody.h"
#include "engine/xr/OpenXRBackend.h"
#include "engine/xr/OpenXRConvert.h"
#include "flow/GameState.h"
#include "flow/LevelManager.h"
#include "tests/integration/ControllerPlayer.h"
#include "tests/integration/Level1Solution.h"
#include "tests/integration/LevelSession.h"
#include "tests/integration/ScriptedPlayer.h"
#include "rig/PlayerVR.h"
#include "tests/openxr/runtime/TestRuntimeScript.h"
#include "ui/HoverButton.h"
#include "ui/PauseUI.h"

namespace ballpoint {
namespace {

// The process id in the file name keeps test processes that run at the same time from sharing a
// manifest.
void InstallRuntime(const char* name) {
    testxr::ResetRuntime();
    testxr::InstallManifest(
        (std::filesystem::temp_directory_path() / (name + std::to_string(getpid()) + ".json")).string());
}

// Turns an engine pose into an OpenXR one, the reverse of what the backend does on reading, so the
// tests can state positions in engine coordinates.
XrPosef StagePose(Vector3 position, Quaternion rotation = Quaternion::Identity()) {
    return {OpenXRConvert::ToOpenXR(rotation), OpenXRConvert::ToOpenXR(position)};
}

// The Level1 solution played on a headset: the runtime's touch-style right controller draws the
// strokes with its trigger, its fingertip pushes START, its hand steers the ball home on the lever.
TEST(OpenXRLevel1Test, AScriptedControllerDrawsPressesStartAndFinishes) {
    InstallRuntime("ballpoint-level1-runtime-");
    testxr::Script& script = testxr::CurrentScript();
    script.interactionProfile = "/interaction_profiles/oculus/touch_controller";
    script.systemName = "Oculus Quest";
    script.head = StagePose(SCRIPTED_HEAD_POSITION, Quaternion::Euler(SCRIPTED_HEAD_EULER));
    script.hands[0].grip = StagePose(ControllerPlayer::LEFT_HAND_AWAY);
    auto headset = OpenXRBackend::Open(OpenXRGraphics{}, "Ballpoint tests");
    ASSERT_TRUE(headset) << headset.ErrorMessage();

    // currentLevel is static and would otherwise carry over from an earlier test in the same
    // process.
    LevelManager::currentLevel.reset();
    LevelSession session(std::move(headset).Value());
    ASSERT_TRUE(session.Load("Level1"));
    ASSERT_NE(PlayerVR::Instance(), nullptr);
    LevelManager* level = LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    const Ref<RigidBody> ball(level->ball->GetComponent<RigidBody>());
    int startPresses = 0;
    level->startLevelBtn->onButtonDown.AddListener([&] { ++startPresses; });
    bool released = false;
    std::size_t piecesWhenReleased = 0;
    bool completed = false;
    ControllerPlayer player(session, [&](const ControllerFrame& frame) {
        // The player aims with the fingertip but the runtime reports the grip, so the tip's offset
        // is subtracted. This works without rotating the offset because the grip keeps the
        // identity rotation.
        script.hands[1].grip = StagePose(frame.tip - ControllerPlayer::TIP_ON_CONTROLLER);
        script.hands[1].trigger = frame.trigger;
        script.hands[1].squeeze = frame.grip;
        script.hands[1].thumbstick = {frame.stick.x, frame.stick.y};
        // The ball is kinematic until the level starts. The first frame on which it is not counts
        // as the release, and the drawn pieces are counted at that moment; the flag keeps later
        // frames from overwriting the count.
        if (!released && ball && !ball->IsKinematic()) {
            released = true;
            piecesWhenReleased = FindAll<DrawingSphere>().size();
        }
        // The manager is looked up again on every frame and may be null, unlike the pointer taken
        // at the start. The flag latches, so a completion seen once still counts after the level
        // has gone.
        if (LevelManager* now = LevelManager::Instance(); now && now->levelCompleted) completed = true;
    });
    PlayLevel1(session, player, Level1Start::InLevel1);

    EXPECT_GT(piecesWhenReleased, 0u) << "the trigger drew strokes";
    EXPECT_EQ(startPresses, 1);
    EXPECT_TRUE(released);
    EXPECT_TRUE(completed);
}

// The headset's focus reaches the game's focus handling: taking the focus away in a level pauses it,
// hides the hands and silences the game; giving it back brings hands and sound back, still paused.
TEST(OpenXRLevel1Test, LostFocusPausesTheGame) {
    InstallRuntime("ballpoint-focus-runtime-");
    auto headset = OpenXRBackend::Open(OpenXRGraphics{}, "Ballpoint tests");
    ASSERT_TRUE(headset) << headset.ErrorMessage();
    // Kept before the backend is moved into the session, which then owns it; the pointer is good
    // for as long as level lives.
    OpenXRBackend* session = headset.Value().get();
    LevelManager::currentLevel.reset();
    LevelSession level(std::move(headset).Value());
    ASSERT_TRUE(level.Load("Level1"));
    // The session takes several frames to gain focus. The limit of 20 makes a runtime that never
    // gets there fail the next check instead of hanging the test.
    for (int frame = 0; frame < 20 && session->SessionState() != XRSessionState::Focused; ++frame) level.World().Step();
    ASSERT_EQ(session->SessionState(), XRSessionState::Focused);
    level.World().Step();
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.0f);

    PauseUI* pause = FindFirst<PauseUI>();
    ASSERT_NE(pause, nullptr) << "every level carries the pause panel";
    ASSERT_NE(GameState::Instance(), nullptr);
    EXPECT_EQ(GameState::Instance()->currentState, GameState::State::Level);

    testxr::LoseFocus();
    level.World().Step(2);
    // Visible means the session is still shown but no longer receives input.
    EXPECT_EQ(session->SessionState(), XRSessionState::Visible);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.0f);
    EXPECT_EQ(GameState::Instance()->currentState, GameState::State::Paused);
    EXPECT_TRUE(pause->holder->ActiveSelf());

    testxr::RegainFocus();
    level.World().Step(2);
    EXPECT_EQ(session->SessionState(), XRSessionState::Focused);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.0f);
    EXPECT_EQ(GameState::Instance()->currentState, GameState::State::Paused) << "paused until the player resumes";
}

}  // namespace
}  // namespace ballpoint
