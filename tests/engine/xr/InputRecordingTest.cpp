#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "engine/xr/HandSkeletonPoser.h"
#include "engine/xr/HeadsetRuntime.h"
#include "engine/xr/InputRecorder.h"
#include "engine/xr/InputRecordingFile.h"
#include "engine/xr/InputRecordingFormat.h"
#include "engine/xr/ReplayBackend.h"
#include "engine/xr/XRFrameStateCodec.h"
#include "engine/xr/XRLaunch.h"
#include "tests/engine/xr/SimulatedXR.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

// A state that uses every part of the format.
XRFrameState RichState(float phase) {
    SimulatedBackend sim;
    const auto head = sim.AddHeadset("Quest (Oculus Quest)", "Oculus");
    sim.Device(head).Set(XRUsage::DevicePosition, Vector3{0.1f * phase, 1.7f, -0.2f});
    sim.Device(head).Set(XRUsage::DeviceRotation, Quaternion::Euler(5 * phase, 30, 0));
    const auto right = sim.AddController(Handedness::Right, "Right Touch", "Oculus");
    sim.Device(right).Set(XRUsage::Trigger, 0.25f * phase);
    sim.Device(right).Set(XRUsage::Primary2DAxis, Vector2{-0.5f, phase / 4});
    sim.Device(right).Set(XRUsage::PrimaryButton, phase > 1);
    sim.Device(sim.AddController(Handedness::Left)).Unreport(XRUsage::Grip);
    sim.AddInputSubsystem("Input", TrackingOriginModeBit(TrackingOriginMode::Floor));
    XRFrameState& state = sim.State();
    state.loadedRuntimeName = "Oculus";
    state.displayRefreshRate = 72;
    state.platform = RuntimePlatform::Android;
    state.xrDeviceActive = true;
    HeadsetRuntimeState& runtime = state.runtime;
    runtime.version = "1.2.3";
    runtime.activeController = RuntimeController::Touch;
    runtime.handTrackingEnabled = true;
    runtime.startButton = phase > 2;
    runtime.vrFocus = false;
    runtime.leftController.connected = true;
    runtime.leftController.thumbstick = {0.1f, -0.9f};
    runtime.leftController.touchThumbRest = true;
    runtime.rightController.connected = true;
    runtime.rightController.indexTrigger = 0.5f;
    runtime.rightController.nearThumbButtons = true;
    sim.SetHandTracked(Handedness::Left, true);
    sim.PoseHand(Handedness::Left, HandPose{{0.1f, 0.2f * phase, 0.3f, 0.4f, 0.5f}, 0.5f});
    runtime.leftHand.rootPosition = {-0.2f, 1.1f, 0.4f};
    runtime.leftHand.fingerPinching[1] = true;
    runtime.leftHand.fingerPinchStrength[1] = 0.75f;
    runtime.leftHand.fingerConfidence[3] = TrackingConfidence::Low;
    runtime.leftHand.handScale = 0.95f;
    state.views = {XRView{{-0.03f, 1.7f, 0}, Quaternion::Euler(5 * phase, 0, 0), -50, 40, 45, -48},
                   XRView{{0.03f, 1.7f, 0}, Quaternion::Euler(5 * phase, 0, 0), -40, 50, 45, -48}};
    return state;
}

fs::path TempFile(const std::string& name) {
    return fs::temp_directory_path() / ("ballpoint-xr-" + std::to_string(::getpid()) + "-" + name);
}

InputRecording ThreeFrames() {
    InputRecording recording;
    for (int i = 0; i < 3; ++i) recording.frames.push_back({0.1f * static_cast<float>(i + 1), RichState(static_cast<float>(i))});
    return recording;
}

TEST(XRFrameStateCodecTest, EveryFieldSurvivesTheRoundTrip) {
    const XRFrameState state = RichState(1.5f);
    std::vector<std::uint8_t> bytes;
    XRFrameStateCodec::Encode(state, bytes);
    auto decoded = XRFrameStateCodec::Decode(bytes);
    ASSERT_TRUE(decoded) << decoded.ErrorMessage();
    EXPECT_EQ(decoded.Value(), state);

    bytes.push_back(0);
    auto longer = XRFrameStateCodec::Decode(bytes);
    ASSERT_FALSE(longer);
    EXPECT_THAT(longer.ErrorMessage(), HasSubstr("unexpected bytes"));
}

TEST(InputRecordingFormatTest, RecordingsRoundTripAndUnchangedFramesCostAFewBytes) {
    const InputRecording recording = ThreeFrames();
    const auto bytes = InputRecordingFormat::Encode(recording);
    auto decoded = InputRecordingFormat::Decode(bytes, "test");
    ASSERT_TRUE(decoded) << decoded.ErrorMessage();
    EXPECT_EQ(decoded.Value(), recording);

    InputRecording still;
    for (int i = 0; i < 1000; ++i) still.frames.push_back({1.0f / 72, RichState(1)});
    std::vector<std::uint8_t> one;
    XRFrameStateCodec::Encode(still.frames[0].state, one);
    const auto stillBytes = InputRecordingFormat::Encode(still);
    EXPECT_LT(stillBytes.size(), one.size() + 1000 * 12) << "each unchanged frame takes only its header";
    EXPECT_EQ(still.CommonFrameTime(), 1.0f / 72);
    EXPECT_EQ(recording.CommonFrameTime(), std::nullopt);
}

TEST(InputRecordingFormatTest, BadFilesFailWithAMessageThatSaysWhy) {
    auto valid = InputRecordingFormat::Encode(ThreeFrames());
    auto with = [&valid](auto change) {
        auto bytes = valid;
        change(bytes);
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    const Case cases[] = {
        {"empty", {}, "not an input recording (bad signature)"},
        {"another format", with([](auto& b) { b[0] = 'X'; }), "not an input recording (bad signature)"},
        {"a newer version", with([](auto& b) { b[4] = 2; }), "version 2 is not supported (this build reads version 1)"},
        {"cut in the header", with([](auto& b) { b.resize(6); }), "truncated in the header"},
        {"cut before the end record", with([](auto& b) { b.resize(b.size() - 9); }), "truncated after 3 frames (no end record)"},
        {"cut in the end record", with([](auto& b) { b.resize(b.size() - 2); }), "truncated in the end record"},
        {"cut inside a frame", with([](auto& b) { b.resize(40); }), "truncated in frame 1"},
        {"a damaged checksum", with([](auto& b) { b.back() ^= 1; }), "checksum mismatch (the file is damaged)"},
        {"extra bytes", with([](auto& b) { b.push_back(0); }), "unexpected bytes after the end record"},
        {"an unknown record", with([](auto& b) { b[8] = 7; }), "unknown record 7 at byte 8"},
    };
    for (const Case& c : cases) {
        auto decoded = InputRecordingFormat::Decode(c.bytes, "game.rec");
        ASSERT_FALSE(decoded) << c.name;
        EXPECT_EQ(decoded.ErrorMessage(), std::string("input recording game.rec: ") + c.message) << c.name;
    }
}

TEST(InputRecordingFormatTest, NoCutAndNoFlippedBitGoesUnnoticed) {
    const auto valid = InputRecordingFormat::Encode(ThreeFrames());
    for (std::size_t size = 0; size < valid.size(); ++size) {
        const std::vector<std::uint8_t> cut(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(size));
        auto decoded = InputRecordingFormat::Decode(cut, "cut");
        ASSERT_FALSE(decoded) << "cut to " << size << " bytes";
        if (size >= 8) {
            EXPECT_THAT(decoded.ErrorMessage(), HasSubstr("truncated")) << size;
        }
    }
    for (std::size_t at = 0; at < valid.size(); ++at) {
        auto damaged = valid;
        damaged[at] ^= 0x10;
        EXPECT_FALSE(InputRecordingFormat::Decode(damaged, "damaged")) << "bit flipped at byte " << at;
    }
}

TEST(InputRecordingFileTest, FilesAreNamedInEveryError) {
    const fs::path missing = TempFile("missing.rec");
    auto loaded = InputRecordingFile::Load(missing);
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.ErrorMessage(), "input recording " + missing.string() + ": cannot be opened");

    const fs::path noFolder = TempFile("no-such-folder") / "game.rec";
    auto recorder = InputRecorder::Create(noFolder);
    ASSERT_FALSE(recorder);
    EXPECT_EQ(recorder.ErrorMessage(), "input recording " + noFolder.string() + ": cannot be created");

    const fs::path saved = TempFile("saved.rec");
    ASSERT_TRUE(InputRecordingFile::Save(saved, ThreeFrames()));
    auto reloaded = InputRecordingFile::Load(saved);
    ASSERT_TRUE(reloaded) << reloaded.ErrorMessage();
    EXPECT_EQ(reloaded.Value(), ThreeFrames());
    fs::remove(saved);
}

TEST(InputRecordingFileTest, ARecorderThatNeverFinishesLeavesAFileThatSaysSo) {
    const fs::path path = TempFile("crashed.rec");
    {
        auto recorder = InputRecorder::Create(path);
        ASSERT_TRUE(recorder);
        ASSERT_TRUE(recorder.Value()->RecordFrame(RichState(0), 0.1f));
        ASSERT_TRUE(recorder.Value()->RecordFrame(RichState(1), 0.1f));
        // What is on disk now is what a crash leaves.
        auto cut = InputRecordingFile::Load(path);
        ASSERT_FALSE(cut);
        EXPECT_THAT(cut.ErrorMessage(), HasSubstr("truncated after 2 frames (no end record)"));
    }
    auto finished = InputRecordingFile::Load(path);  // the destructor finished the file
    ASSERT_TRUE(finished) << finished.ErrorMessage();
    EXPECT_EQ(finished->frames.size(), 2u);
    fs::remove(path);
}

// One scripted game: buttons, a device that comes and goes, a hand that moves.
void Script(SimulatedBackend& sim, int frame) {
    XRFrameState& state = sim.State();
    if (frame == 0) {
        sim.AddHeadset();
        sim.AddController(Handedness::Left);
        state.runtime.leftController.connected = true;
        state.runtime.activeController = RuntimeController::LTouch;
    }
    if (frame == 3) sim.AddController(Handedness::Right, "Late Controller");
    if (frame == 7) sim.RemoveDevice(state.devices[1].id);
    if (frame == 5) sim.SetHandTracked(Handedness::Right, true);
    state.runtime.leftController.indexTrigger = static_cast<float>(frame % 4) / 3.0f;
    state.runtime.leftController.buttonOne = frame % 3 == 0;
    state.runtime.rightHand.rootPosition = {0.01f * static_cast<float>(frame), 1, 0};
    state.devices[0].Set(XRUsage::DevicePosition, Vector3{0, 1.6f, 0.02f * static_cast<float>(frame)});
}

TEST(InputReplayTest, ARecordedGameReplaysFrameByFrameWithTheSameEdges) {
    constexpr int FRAMES = 12;
    const fs::path path = TempFile("round-trip.rec");
    std::vector<XRFrameState> recorded;
    std::vector<bool> recordedDown;
    {
        TestWorld world;
        SimulatedXR xr(world.GetEngine());
        ASSERT_TRUE(XRLaunch::StartRecording(xr.module, path));
        for (int frame = 0; frame < FRAMES; ++frame) {
            Script(xr.backend, frame);
            world.Step();
            recorded.push_back(xr.module.State());
            recordedDown.push_back(HeadsetRuntime::WentDown(RuntimeButton::One, RuntimeController::LTouch));
        }
    }  // the module finishes the file as it goes

    TestWorld world;
    auto replay = XRLaunch::OpenReplay(path);
    ASSERT_TRUE(replay) << replay.ErrorMessage();
    EXPECT_EQ(replay.Value()->CommonFrameTime(), TestWorld::DEFAULT_FRAME_TIME);
    XRModule& module = world.GetEngine().AddModule(std::make_unique<XRModule>(std::move(replay).Value()));
    auto* backend = module.BackendAs<ReplayBackend>();
    ASSERT_EQ(backend->FrameCount(), static_cast<std::size_t>(FRAMES));
    for (int frame = 0; frame < FRAMES; ++frame) {
        EXPECT_FALSE(world.GetEngine().QuitRequested());
        world.Step();
        EXPECT_EQ(module.State(), recorded[frame]) << "frame " << frame;
        EXPECT_EQ(HeadsetRuntime::WentDown(RuntimeButton::One, RuntimeController::LTouch), recordedDown[frame]) << frame;
    }
    EXPECT_TRUE(backend->Finished());
    EXPECT_TRUE(world.GetEngine().QuitRequested()) << "the replay asks to quit after its last frame";
    EXPECT_FALSE(world.Log().Contains("Replay frame")) << "same frame times, no warning";
    fs::remove(path);
}

TEST(InputReplayTest, AReplayAtAnotherFrameTimeWarnsOnce) {
    TestWorld world(0.05f);
    InputRecording recording = ThreeFrames();
    auto& module = world.GetEngine().AddModule(
        std::make_unique<XRModule>(std::make_unique<ReplayBackend>(std::move(recording))));
    world.Step(3);
    EXPECT_EQ(world.Log().Count("Replay frame 1 lasts 0.050000 s but was recorded at 0.100000 s; the replay may not "
                                "reproduce the recorded game."),
              1);
    EXPECT_EQ(module.State(), RichState(2)) << "the frames still play";
    world.Step();
    EXPECT_EQ(module.State(), RichState(2)) << "the last frame stays";
    EXPECT_FALSE(world.GetEngine().QuitRequested()) << "only asked for when told";
}

}  // namespace
}  // namespace ballpoint
