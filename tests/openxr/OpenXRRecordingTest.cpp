/*
 * Records ten frames of a scripted headset to a file, keeps a copy of every frame state in memory,
 * and then replays the file and compares the two. Recording and playback are separate stages: the
 * rig is gone before the replay backend opens the file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <vector>

#include "engine/xr/InputRecorder.h"
#include "engine/xr/OpenXRBackend.h"
#include "engine/xr/RecordingStart.h"
#include "engine/xr/ReplayBackend.h"
#include "engine/xr/XRModule.h"
#include "tests/openxr/OpenXRRig.h"

namespace ballpoint {
namespace {

// What a headset gave, frame by frame, comes back the same from its recording: eyes, hands and the
// aim pose included.
TEST(OpenXRRecordingTest, AHeadsetsFramesReplayAsTheyWereRecorded) {
    const auto file = std::filesystem::temp_directory_path() / ("ballpoint-openxr-" + std::to_string(getpid()) + ".input");
    std::vector<XRFrameState> played;
    {
        OpenXRRig rig;
        rig.Script().interactionProfile = "/interaction_profiles/oculus/touch_controller";
        ASSERT_TRUE(rig.Open()) << rig.Error();
        ASSERT_TRUE(rig.StepUntil(XRSessionState::Focused));
        // Created once the session is focused, so the frames spent starting up are not in the file
        // and the counts can match.
        auto recorder = InputRecorder::Create(file, RecordingStart::Here(rig.World().GetEngine()));
        ASSERT_TRUE(recorder) << recorder.ErrorMessage();
        rig.Xr().StartRecording(std::move(recorder).Value());
        for (int frame = 0; frame < 10; ++frame) {
            // Values change with every frame, so a replay that repeats or shifts frames is caught:
            // the last one has trigger 0.9, aim x 0.09 and head z -0.18.
            rig.Script().hands[1].trigger = 0.1f * static_cast<float>(frame);
            rig.Script().hands[1].aim.position.x = 0.01f * static_cast<float>(frame);
            rig.Script().head.position.z = -0.02f * static_cast<float>(frame);
            rig.World().Step();
            played.push_back(rig.Xr().State());
        }
        ASSERT_TRUE(rig.Xr().StopRecording());
    }
    // Without this, frames lacking eyes would still compare equal and prove nothing about the
    // views.
    ASSERT_FALSE(played.back().views.empty());

    auto replay = ReplayBackend::Open(file);
    ASSERT_TRUE(replay) << replay.ErrorMessage();
    ASSERT_EQ(replay.Value()->FrameCount(), played.size());
    XRFrameState state;
    for (const XRFrameState& expected : played) {
        replay.Value()->Poll(state, 0.05f);
        EXPECT_EQ(state, expected);
    }
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace ballpoint
