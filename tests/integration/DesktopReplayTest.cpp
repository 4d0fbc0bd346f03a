#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/settings/Settings.h"
#include "engine/xr/DesktopEmulatorBackend.h"
#include "engine/xr/DesktopKeyMap.h"
#include "engine/xr/InputRecorder.h"
#include "engine/xr/RecordingStart.h"
#include "engine/xr/XRModule.h"
#include "flow/LevelManager.h"
#include "tests/integration/DesktopPlayer.h"
#include "tests/integration/LevelSession.h"

namespace ballpoint {
namespace {

constexpr int SECOND = 72;
// The menu's LEVELS and the level panel's PLAY LEVEL, the table's START and the result panel's NEXT,
// in the world.
const Vector3 MENU_LEVELS_BUTTON{-0.17f, 1.355f, 0.8f};
const Vector3 MENU_PLAY_LEVEL_BUTTON{0.16f, 1.27f, 0.8f};
const Vector3 START_BUTTON{0.38f, 0.81f, 0.27f};
const Vector3 NEXT_BUTTON{0.1f, 0.969f, 0.691f};
// Toward the player from a panel button: where the fingertip comes from and goes back to.
const Vector3 OFF_PANEL{0, 0.05f, -0.08f};
const Vector3 ABOVE{0, 0.12f, 0};
// Three level strokes side by side over the gap, a little below the start platform's top.
constexpr float STROKE_XS[] = {-0.02f, 0.0f, 0.02f};
constexpr float STROKE_Y = 0.9f;
constexpr float STROKE_FROM_Z = 0.53f;
constexpr float STROKE_TO_Z = 0.8f;
constexpr float ROLLING_SPEED = 0.3f;

std::filesystem::path DesktopReplayPath() { return LevelSession::ContentDir() / "replays" / "DesktopFromBoot.input"; }

bool Loaded(const LevelSession& session, const std::string& name) {
    return !session.Loads().empty() && session.Loads().back().name == name;
}

Key KeyOf(DesktopAction action) { return KeyFromName(DesktopKeyName(DesktopKeyMap::KeyFor(action))); }

void Push(DesktopPlayer& player, Vector3 button, Vector3 away) {
    player.MoveTipTo(button + away, 40);
    player.MoveTipTo(button, 20);
    player.Wait(25);
    player.MoveTipTo(button + away, 20);
}

// From the boot logo to Level2, with the mouse and the keys only: LEVELS and PLAY LEVEL in the menu, the bridge
// drawn on the level plane of the drawing aid, START, the stick key held while the ball is slow,
// NEXT after the count.
void PlayLevel1FromBoot(LevelSession& session, DesktopPlayer& player) {
    ASSERT_TRUE(player.WaitUntil([&] { return Loaded(session, "Menu"); }, 10 * SECOND));
    player.Wait(SECOND / 2);
    Push(player, MENU_LEVELS_BUTTON, OFF_PANEL);
    player.Wait(SECOND / 2);
    Push(player, MENU_PLAY_LEVEL_BUTTON, OFF_PANEL);
    ASSERT_TRUE(player.WaitUntil([&] { return Loaded(session, "Level1"); }, 4 * SECOND));
    player.Wait(SECOND + SECOND / 2);

    player.Tap(KeyOf(DesktopAction::DrawingAid));
    for (float x : STROKE_XS) {
        player.MoveTipTo({x, STROKE_Y + 0.05f, STROKE_FROM_Z}, 30);
        player.MoveTipTo({x, STROKE_Y, STROKE_FROM_Z}, 15);
        player.Hold(MouseButton::Left, true);
        player.MoveTipTo({x, STROKE_Y, STROKE_TO_Z}, 90);
        player.Hold(MouseButton::Left, false);
        player.MoveTipTo({x, STROKE_Y + 0.06f, STROKE_TO_Z}, 15);
    }
    Push(player, START_BUTTON + Vector3{0, 0.005f, 0}, ABOVE);

    LevelManager* level = LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    const Ref<SceneObject> ball = level->ball;
    ASSERT_TRUE(player.WaitUntil([&] { return level->levelStarted; }, SECOND));
    // As a person does: the key held while the ball is slow, let go once it rolls.
    const Key forward = KeyOf(DesktopAction::StickUp);
    const RigidBody* body = ball ? ball->GetComponent<RigidBody>() : nullptr;
    ASSERT_NE(body, nullptr);
    for (int frame = 0; frame < 6 * SECOND && ball->GetTransform().Position().z < 0.8f; ++frame) {
        player.Hold(forward, body->Velocity().z < ROLLING_SPEED);
    }
    player.Hold(forward, false);
    ASSERT_TRUE(player.WaitUntil([&] { return LevelManager::Instance() && LevelManager::Instance()->levelCompleted; },
                                 8 * SECOND))
        << "the ball did not finish";
    player.Wait(6 * SECOND);
    Push(player, NEXT_BUTTON, OFF_PANEL);
    ASSERT_TRUE(player.WaitUntil([&] { return Loaded(session, "Level2"); }, 3 * SECOND));
    player.Wait(SECOND / 2);
}

// Plays Level1 live through the emulator, recording to `recording` when given.
void PlayLive(const std::filesystem::path* recording) {
    LevelManager::currentLevel.reset();
    auto backend = std::make_unique<DesktopEmulatorBackend>();
    DesktopEmulatorBackend& emulator = *backend;
    LevelSession session(std::move(backend));
    emulator.ResetViewOnSceneLoads(session.World().GetEngine().Scenes());
    ASSERT_TRUE(session.Load("Boot"));
    if (recording) {
        auto recorder = InputRecorder::Create(*recording, RecordingStart::Here(session.World().GetEngine()));
        ASSERT_TRUE(recorder) << recorder.ErrorMessage();
        session.Xr().StartRecording(std::move(recorder).Value());
    }
    DesktopPlayer player(session, emulator);
    PlayLevel1FromBoot(session, player);
    if (recording) {
        ASSERT_TRUE(session.Xr().StopRecording());
    }
    EXPECT_EQ(Settings::GetInt("Level1"), 1);
}

TEST(DesktopReplayTest, AMouseAndKeysPlayerFinishesLevel1FromTheMenu) { PlayLive(nullptr); }

// Writes the recording that FromBootReplay and the executable's tests play back.
TEST(DesktopReplayTest, GeneratesTheReplayWhenAsked) {
    if (!std::getenv("BALLPOINT_WRITE_REPLAY")) GTEST_SKIP() << "set BALLPOINT_WRITE_REPLAY=1 to regenerate";
    const std::filesystem::path path = DesktopReplayPath();
    PlayLive(&path);
}

}  // namespace
}  // namespace ballpoint
