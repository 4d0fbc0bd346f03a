#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/xr/InputRecorder.h"
#include "engine/xr/RecordingStart.h"
#include "engine/xr/SimulatedBackend.h"
#include "engine/xr/XRModule.h"
#include "tests/integration/LevelSession.h"

namespace ballpoint {

// Plays a script of controller input (FrameCount(), Apply(backend, frame)) in a scene and records
// every frame's input to `file`, with the scene it starts in: how the replays under content/replays
// are made.
template <class Script>
void RecordScript(const std::filesystem::path& file, const std::string& scene, Script& script) {
    auto backend = std::make_unique<SimulatedBackend>();
    SimulatedBackend& sim = *backend;
    LevelSession session(std::move(backend));
    ASSERT_TRUE(session.Load(scene));
    auto recorder = InputRecorder::Create(file, RecordingStart::Here(session.World().GetEngine()));
    ASSERT_TRUE(recorder) << recorder.ErrorMessage();
    session.Xr().StartRecording(std::move(recorder).Value());
    for (int frame = 0; frame < script.FrameCount(); ++frame) {
        script.Apply(sim, frame);
        session.World().Step();
    }
    ASSERT_TRUE(session.Xr().StopRecording());
}

}  // namespace ballpoint
