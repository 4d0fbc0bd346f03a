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
#include "tests/integration/Level1Script.h"
#include "tests/integration/LevelSession.h"
#include "tests/integration/ScriptedPlayer.h"
#include "rig/PlayerVR.h"
#include "tests/openxr/runtime/TestRuntimeScript.h"
#include "tests/support/game/FingertipHand.h"
#include "ui/HoverButton.h"
#include "ui/PauseUI.h"

namespace ballpoint {
namespace {

void InstallRuntime(const char* name) {
    testxr::ResetRuntime();
    testxr::InstallManifest(
        (std::filesystem::temp_directory_path() / (name + std::to_string(getpid()) + ".json")).string());
}

XrPosef StagePose(Vector3 position, Quaternion rotation = Quaternion::Identity()) {
    return {OpenXRConvert::ToOpenXR(rotation), OpenXRConvert::ToOpenXR(position)};
}

// The Level1 solution played on a headset: the runtime's touch-style right controller draws the
// strokes with its trigger, its fingertip presses START, its stick steers the ball home.
TEST(OpenXRLevel1Test, AScriptedControllerDrawsPressesStartAndFinishes) {
    InstallRuntime("ballpoint-level1-runtime-");
    testxr::Script& script = testxr::CurrentScript();
    script.interactionProfile = "/interaction_profiles/oculus/touch_controller";
    script.systemName = "Oculus Quest";
    script.head = StagePose(SCRIPTED_HEAD_POSITION, Quaternion::Euler(SCRIPTED_HEAD_EULER));
    script.hands[0].grip = StagePose(Level1Script::LEFT_HAND_AWAY);
    auto headset = OpenXRBackend::Open(OpenXRGraphics{}, "Ballpoint tests");
    ASSERT_TRUE(headset) << headset.ErrorMessage();

    LevelManager::currentLevel.reset();
    const Level1Script solution;
    LevelSession session(std::move(headset).Value());
    ASSERT_TRUE(session.Load("Level1"));
    ASSERT_NE(PlayerVR::Instance(), nullptr);
    GiveRigFingertipsTheirColliders(*PlayerVR::Instance());
    LevelManager* level = LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    const Ref<LevelManager> levelRef(level);
    RigidBody* ball = level->ball->GetComponent<RigidBody>();
    int startPresses = 0;
    level->startLevelBtn->onButtonDown.AddListener([&] { ++startPresses; });

    bool released = false;
    std::size_t piecesWhenReleased = 0;
    for (int frame = 0; frame < solution.FrameCount() && levelRef && !level->levelCompleted; ++frame) {
        const auto& step = solution.At(frame);
        script.hands[1].grip = StagePose(step.at - Vector3{0, 0, Level1Script::TIP_OFFSET_Z});
        script.hands[1].trigger = step.input.trigger;
        script.hands[1].thumbstick = {step.input.stick.x, step.input.stick.y};
        session.World().Step();
        if (!released && !ball->IsKinematic()) {
            released = true;
            piecesWhenReleased = FindAll<DrawingSphere>().size();
        }
    }
    ASSERT_TRUE(levelRef);
    EXPECT_GT(piecesWhenReleased, 0u) << "the trigger drew strokes";
    EXPECT_EQ(startPresses, 1);
    EXPECT_TRUE(released);
    EXPECT_TRUE(level->levelCompleted);
}

// The headset's focus reaches the game's focus handling: taking the focus away in a level pauses it,
// hides the hands and silences the game; giving it back brings hands and sound back, still paused.
TEST(OpenXRLevel1Test, LostFocusPausesTheGame) {
    InstallRuntime("ballpoint-focus-runtime-");
    auto headset = OpenXRBackend::Open(OpenXRGraphics{}, "Ballpoint tests");
    ASSERT_TRUE(headset) << headset.ErrorMessage();
    OpenXRBackend* session = headset.Value().get();
    LevelManager::currentLevel.reset();
    LevelSession level(std::move(headset).Value());
    ASSERT_TRUE(level.Load("Level1"));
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
