/*
 * Records twenty frames of scripted controller and headset input while an InputBridge reads them,
 * then replays the file in a second world and requires that world's bridge to show the same values
 * frame by frame. Play writes one frame into the simulated backend, a world step lets the bridge
 * read it, and Snapshot turns the result into text. The strings kept from the first run are the
 * expectation for the second, so the two loops must step the same number of times.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <unistd.h>

#include "engine/math/MathPrint.h"
#include "engine/xr/RecordingStart.h"
#include "engine/xr/ReplayBackend.h"
#include "engine/xr/XRLaunch.h"
#include "input/InputBridge.h"
#include "tests/engine/xr/SimulatedXR.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

// Every per-frame field of the bridge, in one comparable line.
std::string Snapshot(const InputBridge& b) {
    std::ostringstream out;
    out << b.LeftGrip << ' ' << b.RightGrip << ' ' << b.LeftTrigger << ' ' << b.RightTrigger << ' '
        << b.LeftThumbstickAxis << ' ' << b.RightThumbstickAxis << ' ' << b.LeftTouchPadAxis << ' '
        << b.RightTouchPadAxis << ' ' << b.HMDActive;
    const bool flags[] = {b.LeftGripDown,       b.RightGripDown,     b.LeftTriggerDown,   b.RightTriggerDown,
                          b.LeftTriggerUp,      b.RightTriggerUp,    b.LeftTriggerNear,   b.RightTriggerNear,
                          b.LeftThumbNear,      b.RightThumbNear,    b.LeftThumbstick,    b.RightThumbstick,
                          b.LeftThumbstickDown, b.LeftThumbstickUp,  b.RightThumbstickDown, b.RightThumbstickUp,
                          b.AButton,            b.BButton,           b.XButton,           b.YButton,
                          b.AButtonDown,        b.BButtonDown,       b.XButtonDown,       b.YButtonDown,
                          b.AButtonUp,          b.BButtonUp,         b.XButtonUp,         b.YButtonUp,
                          b.StartButton,        b.StartButtonDown,   b.BackButton,        b.BackButtonDown};
    out << ' ';
    for (bool flag : flags) out << (flag ? '1' : '0');
    return out.str();
}

// A little game: the right trigger is pulled and let go, A is tapped, the left stick circles, the
// left controller drops out for a while, the headset is taken off once.
void Play(SimulatedBackend& sim, int frame, std::uint32_t& left) {
    XRFrameState& state = sim.State();
    if (frame == 0) {
        sim.AddHeadset("Oculus Quest", "Oculus");
        left = sim.AddController(Handedness::Left, "Left Touch");
        sim.AddController(Handedness::Right, "Right Touch");
    }
    XRDeviceState& right = state.devices.back();
    // The remainder makes the pull jump about repeatably between 0 and 1: frames 0 to 4 give 0,
    // 0.4, 0.8, 0.1 and 0.5.
    right.Set(XRUsage::Trigger, static_cast<float>((frame * 37) % 11) / 10.0f);
    right.Set(XRUsage::PrimaryButton, frame % 5 == 2);
    // The left controller is away from frame 9 until frame 13, when it is added again under the id
    // returned then. In between the lookup below must find nothing, so stick and grip are left
    // alone.
    if (frame == 9) sim.RemoveDevice(left);
    if (frame == 13) left = sim.AddController(Handedness::Left, "Left Touch");
    if (XRDeviceState* l = state.FindDevice(left)) {
        l->Set(XRUsage::Primary2DAxis, Vector2{std::cos(0.5f * static_cast<float>(frame)), std::sin(0.5f * static_cast<float>(frame))});
        l->Set(XRUsage::Grip, frame % 7 < 3 ? 0.9f : 0.0f);
    }
    state.devices.front().Set(XRUsage::UserPresence, frame != 6);
}

TEST(InputReplayTest, TheBridgeReadsTheSameStateFrameByFrameFromAReplay) {
    constexpr int FRAMES = 20;
    // The process id keeps test runs going on at the same time from writing to each other's
    // recording.
    const auto path = std::filesystem::temp_directory_path() /
                      ("ballpoint-input-" + std::to_string(::getpid()) + "-bridge.rec");
    std::vector<std::string> played;
    {
        TestWorld world;
        SimulatedXR xr(world.GetEngine());
        // Recording starts before the first step, so the frame that adds the devices is in the
        // file too.
        ASSERT_TRUE(XRLaunch::StartRecording(xr.module, path, RecordingStart::Here(world.GetEngine())));
        InputBridge& bridge = world.SpawnWith<InputBridge>("InputBridge");
        std::uint32_t left = 0;
        for (int frame = 0; frame < FRAMES; ++frame) {
            Play(xr.backend, frame, left);
            world.Step();
            played.push_back(Snapshot(bridge));
        }
        ASSERT_TRUE(xr.module.StopRecording());
    }

    TestWorld world;
    auto replay = XRLaunch::OpenReplay(path);
    ASSERT_TRUE(replay) << replay.ErrorMessage();
    world.GetEngine().AddModule(std::make_unique<XRModule>(std::move(replay).Value()));
    InputBridge& bridge = world.SpawnWith<InputBridge>("InputBridge");
    for (int frame = 0; frame < FRAMES; ++frame) {
        world.Step();
        EXPECT_EQ(Snapshot(bridge), played[frame]) << "frame " << frame;
    }
    // Equal snapshots would prove nothing if the input stood still. Between frames 2 and 3 the
    // trigger falls from 0.8 to 0.1 and the primary button is let go.
    EXPECT_NE(played[2], played[3]) << "the script does change the input";
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace ballpoint
