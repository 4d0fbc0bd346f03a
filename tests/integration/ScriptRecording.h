#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/xr/InputRecorder.h"
#include "engine/xr/RecordingStart.h"
#include "engine/xr/SimulatedBackend.h"
#include "engine/xr/XRModule.h"
#include "flow/LevelManager.h"
#include "tests/integration/ControllerPlayer.h"
#include "tests/integration/LevelSession.h"

namespace ballpoint {

// From the session's next frame on, every frame's input goes to LevelSession::Replay(replay), which
// starts in the scene the session is in now.
inline ::testing::AssertionResult StartRecordingHere(LevelSession& session, const std::string& replay) {
    auto recorder = InputRecorder::Create(LevelSession::Replay(replay), RecordingStart::Here(session.World().GetEngine()));
    if (!recorder) return ::testing::AssertionFailure() << recorder.ErrorMessage();
    session.Xr().StartRecording(std::move(recorder).Value());
    return ::testing::AssertionSuccess();
}

// Plays a script of controller input (FrameCount(), Apply(backend, frame)) in a scene and records
// every frame's input as the replay `replay`: how the scripted replays under content/replays are
// made.
template <class Script>
void RecordScript(const std::string& replay, const std::string& scene, Script& script) {
    auto backend = std::make_unique<SimulatedBackend>();
    SimulatedBackend& sim = *backend;
    LevelSession session(std::move(backend));
    ASSERT_TRUE(session.Load(scene));
    ASSERT_TRUE(StartRecordingHere(session, replay));
    for (int frame = 0; frame < script.FrameCount(); ++frame) {
        script.Apply(sim, frame);
        session.World().Step();
    }
    ASSERT_TRUE(session.Xr().StopRecording());
}

// Plays `play(session, player)` with a scripted right controller from `scene`, the current level
// afresh, and records every frame's input as the replay `replay`; the player joins once the
// recording has begun. With `endScene`, the play must end there.
template <class Play>
void RecordControllerPlay(const std::string& replay, const std::string& scene, Play&& play,
                          const char* endScene = nullptr) {
    LevelManager::currentLevel.reset();
    auto backend = std::make_unique<SimulatedBackend>();
    SimulatedBackend& sim = *backend;
    LevelSession session(std::move(backend));
    ASSERT_TRUE(session.Load(scene));
    ASSERT_TRUE(StartRecordingHere(session, replay));
    ControllerPlayer player(session, ControllerPlayer::OnSimulatedBackend(sim));
    play(session, player);
    ASSERT_TRUE(session.Xr().StopRecording());
    if (endScene) {
        EXPECT_EQ(session.Loads().back().name, endScene) << replay << " plays through to " << endScene;
    }
}

}  // namespace ballpoint
