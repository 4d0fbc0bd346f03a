/*
 * Tests recording XR input to bytes and files and playing it back as if it came from a device. The
 * lower tests encode states and whole recordings, then cut and damage the bytes to pin down which
 * errors and which partial results may come out. The upper ones write through InputRecorder,
 * reopen the file as a ReplayBackend, give that to an XRModule and step a world through its
 * frames. Helpers build states that depend only on a number, so a fresh call can be compared with
 * what was played. Files go to the temporary folder under names that contain the process id.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/SceneManager.h"
#include "engine/xr/HandSkeletonPoser.h"
#include "engine/xr/HeadsetRuntime.h"
#include "engine/xr/InputRecorder.h"
#include "engine/xr/InputRecordingFile.h"
#include "engine/xr/InputRecordingFormat.h"
#include "engine/xr/InputRecordingReader.h"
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
    // The result depends on phase alone, so two calls with the same phase compare equal, and the
    // tests rely on that to check frames. Phase also moves a few values: 0, 1 and 2 give different
    // head positions and trigger values, and the primary button is pressed only above 1.
    SimulatedBackend sim;
    const auto head = sim.AddHeadset("Quest (Oculus Quest)", "Oculus");
    sim.Device(head).Set(XRUsage::DevicePosition, Vector3{0.1f * phase, 1.7f, -0.2f});
    sim.Device(head).Set(XRUsage::DeviceRotation, Quaternion::Euler(5 * phase, 30, 0));
    const auto right = sim.AddController(Handedness::Right, "Right Touch", "Oculus");
    sim.Device(right).Set(XRUsage::Trigger, 0.25f * phase);
    sim.Device(right).Set(XRUsage::Primary2DAxis, Vector2{-0.5f, phase / 4});
    sim.Device(right).Set(XRUsage::PrimaryButton, phase > 1);
    // This left controller does not report Grip at all, so the codec also has to keep apart a
    // usage that is missing and one that is zero.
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
    // The single hand fields are set after PoseHand, so nothing the pose writes can replace them.
    runtime.leftHand.rootPosition = {-0.2f, 1.1f, 0.4f};
    runtime.leftHand.fingerPinching[1] = true;
    runtime.leftHand.fingerPinchStrength[1] = 0.75f;
    runtime.leftHand.fingerConfidence[3] = TrackingConfidence::Low;
    runtime.leftHand.handScale = 0.95f;
    state.views = {XRView{{-0.03f, 1.7f, 0}, Quaternion::Euler(5 * phase, 0, 0), -50, 40, 45, -48},
                   XRView{{0.03f, 1.7f, 0}, Quaternion::Euler(5 * phase, 0, 0), -40, 50, 45, -48}};
    // Returned as a copy: the reference points into sim, which ends with this function.
    return state;
}

// Only builds a path and creates nothing. The process id keeps test runs that go on at the same
// time apart, while the same name gives the same path again within one run.
fs::path TempFile(const std::string& name) {
    return fs::temp_directory_path() / ("ballpoint-xr-" + std::to_string(::getpid()) + "-" + name);
}

// Frame times are 0.1, 0.2 and 0.3 s with the states of phases 0, 1 and 2. Since the times differ,
// this recording has no common frame time.
InputRecording ThreeFrames() {
    InputRecording recording;
    recording.start = {"Level1", 0x0123456789abcdefull};
    for (int i = 0; i < 3; ++i) recording.frames.push_back({0.1f * static_cast<float>(i + 1), RichState(static_cast<float>(i))});
    return recording;
}

// Bytes of a recording's header (what a recording of no frames holds before its end record).
std::size_t HeaderSize(const RecordingStart& start) {
    InputRecording empty;
    empty.start = start;
    // Nine bytes is the length of the end record that closes an encoded recording.
    return InputRecordingFormat::Encode(empty).size() - 9;
}

// Where each frame's record ends in the recording's file.
std::vector<std::size_t> FrameEnds(const InputRecording& recording) {
    // Encodes the first frame alone, then the first two and so on, and takes off the end record
    // each time. Entry 0 is thus the offset just past frame 1. This holds only as long as neither
    // the header nor an earlier frame's bytes depend on the frames that follow.
    std::vector<std::size_t> ends;
    for (std::size_t count = 1; count <= recording.frames.size(); ++count) {
        InputRecording first = recording;
        first.frames.resize(count);
        ends.push_back(InputRecordingFormat::Encode(first).size() - 9);
    }
    return ends;
}

// Compares the whole state at once, so a field that the codec leaves out fails here if RichState
// gives it a value other than its default.
TEST(XRFrameStateCodecTest, EveryFieldSurvivesTheRoundTrip) {
    const XRFrameState state = RichState(1.5f);
    std::vector<std::uint8_t> bytes;
    XRFrameStateCodec::Encode(state, bytes);
    auto decoded = XRFrameStateCodec::Decode(bytes);
    ASSERT_TRUE(decoded) << decoded.ErrorMessage();
    EXPECT_EQ(decoded.Value(), state);

    // Decode must use up its input exactly; one spare zero byte behind a complete state is an
    // error.
    bytes.push_back(0);
    auto longer = XRFrameStateCodec::Decode(bytes);
    ASSERT_FALSE(longer);
    EXPECT_THAT(longer.ErrorMessage(), HasSubstr("unexpected bytes"));
}

TEST(InputRecordingFormatTest, RecordingsRoundTripWithWhereTheyStartAndUnchangedFramesCostAFewBytes) {
    const InputRecording recording = ThreeFrames();
    const auto bytes = InputRecordingFormat::Encode(recording);
    auto decoded = InputRecordingFormat::Decode(bytes, "test");
    ASSERT_TRUE(decoded) << decoded.ErrorMessage();
    EXPECT_EQ(decoded.Value(), recording);
    EXPECT_EQ(decoded->start.scene, "Level1");
    EXPECT_EQ(decoded->start.contentFingerprint, 0x0123456789abcdefull);
    EXPECT_FALSE(decoded->cutShort);

    // A thousand identical frames must fit into one full state plus 16 bytes for each frame. A
    // format that stored the whole state again in every frame would go far beyond that.
    InputRecording still;
    for (int i = 0; i < 1000; ++i) still.frames.push_back({1.0f / 72, RichState(1)});
    std::vector<std::uint8_t> one;
    XRFrameStateCodec::Encode(still.frames[0].state, one);
    const auto stillBytes = InputRecordingFormat::Encode(still);
    EXPECT_LT(stillBytes.size(), one.size() + 1000 * 16) << "each unchanged frame takes only its header";
    EXPECT_EQ(still.CommonFrameTime(), 1.0f / 72);
    EXPECT_EQ(recording.CommonFrameTime(), std::nullopt);
}

TEST(InputRecordingFormatTest, BadFilesFailWithAMessageThatSaysWhy) {
    const InputRecording three = ThreeFrames();
    const auto valid = InputRecordingFormat::Encode(three);
    const std::size_t header = HeaderSize(three.start);
    // Entry 0 is where frame 1 ends and entry 1 is where frame 2 ends, so the midpoint lies inside
    // the record of frame 2.
    const std::size_t inFrame2 = (FrameEnds(three)[0] + FrameEnds(three)[1]) / 2;
    // Applies one change to a copy of the valid bytes, so each case differs from a good file in a
    // single respect.
    auto with = [&valid](auto change) {
        auto bytes = valid;
        change(bytes);
        return bytes;
    };
    // The line break goes in before encoding, so the checksum fits the name and only the check for
    // printable text can refuse it.
    InputRecording unprintable = three;
    unprintable.start.scene = "Level1\nok";
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::string message;
    };
    // The order of checks shows in the messages: signature, then version, then checksum, then the
    // scene name. A changed version byte is reported as an unsupported version although the rest
    // of the header is untouched, so the version has to be judged first. Overwriting the byte at
    // offset header changes the kind of the first record.
    const Case cases[] = {
        {"empty", {}, "not an input recording (bad signature)"},
        {"shorter than a signature", {'B', 'P'}, "not an input recording (bad signature)"},
        {"another format", with([](auto& b) { b[0] = 'X'; }), "not an input recording (bad signature)"},
        {"the previous version", with([](auto& b) { b[4] = 1; }), "version 1 is not supported (this build reads version 2)"},
        {"a newer version", with([](auto& b) { b[4] = 3; }), "version 3 is not supported (this build reads version 2)"},
        {"cut in the header", with([](auto& b) { b.resize(6); }), "truncated in the header"},
        {"cut in the scene name", with([](auto& b) { b.resize(12); }), "truncated in the header"},
        {"a flipped bit in the scene name", with([](auto& b) { b[10] ^= 1; }), "the header is damaged (checksum mismatch)"},
        {"a scene name that cannot be printed", InputRecordingFormat::Encode(unprintable),
         "damaged header (the scene name is not printable)"},
        {"a flipped bit in frame 2", with([inFrame2](auto& b) { b[inFrame2] ^= 4; }),
         "frame 2 is damaged (checksum mismatch)"},
        {"a damaged end record", with([](auto& b) { b.back() ^= 1; }), "the end record is damaged (checksum mismatch)"},
        {"extra bytes", with([](auto& b) { b.push_back(0); }), "unexpected bytes after the end record"},
        {"an unknown record", with([header](auto& b) { b[header] = 7; }),
         "unknown record 7 at byte " + std::to_string(header)},
    };
    for (const Case& c : cases) {
        auto decoded = InputRecordingFormat::Decode(c.bytes, "game.rec");
        ASSERT_FALSE(decoded) << c.name;
        // Compares the full text, so the given file name must stand in front of every message.
        EXPECT_EQ(decoded.ErrorMessage(), "input recording game.rec: " + c.message) << c.name;
    }
}

// A game that is killed leaves a file cut anywhere: it reads as its whole frames.
TEST(InputRecordingFormatTest, AFileCutAfterItsHeaderReadsAsEveryWholeFrameBeforeTheCut) {
    const InputRecording three = ThreeFrames();
    const auto valid = InputRecordingFormat::Encode(three);
    const std::size_t header = HeaderSize(three.start);
    const std::vector<std::size_t> frameEnds = FrameEnds(three);
    // Tries each length short of the complete file. The end record is therefore missing or
    // incomplete every time, and cutShort has to be set even when all three frames are whole.
    for (std::size_t size = 0; size < valid.size(); ++size) {
        const std::vector<std::uint8_t> cut(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(size));
        auto decoded = InputRecordingFormat::Decode(cut, "cut");
        if (size < header) {
            ASSERT_FALSE(decoded) << "cut to " << size << " bytes";
            // Below four bytes the signature itself is incomplete; from four bytes up to the end
            // of the header the file is recognised but truncated.
            EXPECT_THAT(decoded.ErrorMessage(), HasSubstr(size < 4 ? "bad signature" : "truncated in the header")) << size;
            continue;
        }
        ASSERT_TRUE(decoded) << "cut to " << size << " bytes: " << decoded.ErrorMessage();
        EXPECT_TRUE(decoded->cutShort) << size;
        // A frame counts once its last byte is present. If frame 2 ends at offset e, a cut at e -
        // 1 leaves one whole frame and a cut at e leaves two.
        const auto whole = static_cast<std::size_t>(std::count_if(frameEnds.begin(), frameEnds.end(),
                                                                  [size](std::size_t end) { return end <= size; }));
        ASSERT_EQ(decoded->frames.size(), whole) << "cut to " << size << " bytes";
        for (std::size_t i = 0; i < whole; ++i) EXPECT_EQ(decoded->frames[i], three.frames[i]) << size;
        EXPECT_EQ(decoded->start, three.start);
    }
}

TEST(InputRecordingFormatTest, NoFlippedBitGoesUnnoticed) {
    const InputRecording three = ThreeFrames();
    const auto valid = InputRecordingFormat::Encode(three);
    for (std::size_t at = 0; at < valid.size(); ++at) {
        // One low, one middle and one high bit of each byte is flipped, one at a time and each in
        // a fresh copy. The outcome must be an error or a recording that admits to being cut
        // short.
        for (std::uint8_t bit : {0x01, 0x10, 0x80}) {
            auto damaged = valid;
            damaged[at] ^= bit;
            auto decoded = InputRecordingFormat::Decode(damaged, "damaged");
            // A frame length made longer can only look like a file cut inside that frame.
            if (decoded) {
                EXPECT_TRUE(decoded->cutShort) << "bit " << int(bit) << " flipped at byte " << at;
                EXPECT_LT(decoded->frames.size(), three.frames.size()) << at;
            }
        }
    }
}

// The header, then a claim of a gigabyte: refused on the size alone.
class HugeSource final : public ByteSource {
public:
    explicit HugeSource(std::vector<std::uint8_t> start) : _memory(std::move(start)) {}
    // Reads come from the real bytes of a good recording, so nothing but the size reported below
    // can be the reason for a refusal.
    Result<std::size_t> Read(std::span<std::uint8_t> into) override { return _memory.Read(into); }
    Result<void> Rewind() override { return _memory.Rewind(); }
    // 1 shifted left by 30 is 1073741824 bytes, or 1024 MB, which is above the 256 MB limit.
    std::uint64_t Size() const override { return 1ull << 30; }

private:
    MemoryByteSource _memory;
};

TEST(InputRecordingReaderTest, SizeAndFrameCountAreCappedWithAClearMessage) {
    auto huge = InputRecordingReader::Open(std::make_unique<HugeSource>(InputRecordingFormat::Encode(ThreeFrames())),
                                           "huge.rec");
    ASSERT_FALSE(huge);
    EXPECT_EQ(huge.ErrorMessage(), "input recording huge.rec: is 1024 MB; a recording may be at most 256 MB");

    // The frame cap, made small: three frames are too many for a reader that takes two.
    const auto bytes = InputRecordingFormat::Encode(ThreeFrames());
    // The cap is inclusive: a cap of 3 takes the three frames and a cap of 2 refuses them. Open
    // succeeds with both, since the count is found out only while the frames are read.
    for (std::uint32_t cap : {2u, 3u}) {
        auto reader = InputRecordingReader::Open(std::make_unique<MemoryByteSource>(bytes), "long.rec",
                                                 {.maxFrames = cap});
        ASSERT_TRUE(reader) << reader.ErrorMessage();
        auto all = reader->ReadAll();
        if (cap == 3) {
            EXPECT_TRUE(all) << all.ErrorMessage();
            continue;
        }
        ASSERT_FALSE(all);
        EXPECT_EQ(all.ErrorMessage(), "input recording long.rec: holds more than 2 frames, the most a recording may hold");
    }
}

// What `--replay` may be handed that is not a recording file: each is one clear error, at once.
TEST(InputRecordingFileTest, OnlyRegularFilesAreRead) {
    const fs::path folder = TempFile("folder");
    fs::create_directories(folder);
    const fs::path fifo = TempFile("fifo");
    // Opening a pipe for reading normally waits until somebody opens it for writing. Nobody does
    // here, so a reader that did not look at the kind of file first would hang the test instead of
    // failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path missing = TempFile("missing.rec");
    const fs::path sparse = TempFile("sparse.rec");
    {
        // The block closes the stream, and so writes out its buffer, before the file is stretched.
        // The file begins with a valid recording, which leaves its size as the only thing wrong
        // with it.
        const auto bytes = InputRecordingFormat::Encode(ThreeFrames());
        std::ofstream out(sparse, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    fs::resize_file(sparse, 1ull << 30);  // a gigabyte of holes: no disk, no time
    const struct {
        fs::path path;
        std::string message;
    } cases[] = {
        {folder, "is a folder, not a file"},
        {"/dev/zero", "is not a regular file"},
        {fifo, "is not a regular file"},
        {missing, "cannot be opened (No such file or directory)"},
        {sparse, "is 1024 MB; a recording may be at most 256 MB"},
    };
    for (const auto& c : cases) {
        auto replay = ReplayBackend::Open(c.path);
        ASSERT_FALSE(replay) << c.path;
        EXPECT_EQ(replay.ErrorMessage(), "input recording " + c.path.string() + ": " + c.message);
    }
    fs::remove(folder);
    fs::remove(fifo);
    fs::remove(sparse);
}

// Creating a recording does not create missing folders, and the error names the full path. The
// second half saves, loads and compares a recording through a real file.
TEST(InputRecordingFileTest, FilesAreNamedInEveryError) {
    const fs::path noFolder = TempFile("no-such-folder") / "game.rec";
    auto recorder = InputRecorder::Create(noFolder, {"Level1", 0});
    ASSERT_FALSE(recorder);
    EXPECT_EQ(recorder.ErrorMessage(), "input recording " + noFolder.string() + ": cannot be created");

    const fs::path saved = TempFile("saved.rec");
    ASSERT_TRUE(InputRecordingFile::Save(saved, ThreeFrames()));
    auto reloaded = InputRecordingFile::Load(saved);
    ASSERT_TRUE(reloaded) << reloaded.ErrorMessage();
    EXPECT_EQ(reloaded.Value(), ThreeFrames());
    fs::remove(saved);
}

TEST(InputRecordingFileTest, ARecordingWithoutItsEndRecordPlaysToItsLastWholeFrameWithOneWarning) {
    const fs::path recording = TempFile("recording.rec");
    // Two files are used: the recorder goes on writing to the first, while the second is a copy
    // taken before the recorder has finished.
    const fs::path path = TempFile("killed.rec");
    {
        auto recorder = InputRecorder::Create(recording, {"Level1", 7});
        ASSERT_TRUE(recorder);
        ASSERT_TRUE(recorder.Value()->RecordFrame(RichState(0), 0.1f));
        ASSERT_TRUE(recorder.Value()->RecordFrame(RichState(1), 0.1f));
        ASSERT_TRUE(recorder.Value()->RecordFrame(RichState(2), 0.1f));
        // What is on disk now is what a kill leaves, here also cut inside the last frame.
        fs::copy_file(recording, path, fs::copy_options::overwrite_existing);
        // No end record has been written yet, so the three bytes taken off belong to frame 3. The
        // copy keeps two whole frames, while the original gets its end record when the block ends.
        fs::resize_file(path, fs::file_size(path) - 3);
    }

    // The world comes first, so that its log is there for the warning that Open writes.
    TestWorld world(0.1f);
    auto replay = ReplayBackend::Open(path);
    ASSERT_TRUE(replay) << replay.ErrorMessage();
    EXPECT_TRUE(replay.Value()->CutShort());
    EXPECT_EQ(replay.Value()->FrameCount(), 2u);
    EXPECT_EQ(world.Log().Count("input recording " + path.string() +
                                ": no end record (the recording game did not finish); it plays to its last whole "
                                "frame, frame 2"),
              1);
    XRModule& module = world.GetEngine().AddModule(std::make_unique<XRModule>(std::move(replay).Value()));
    // Two steps play the two whole frames, and the second of them holds the state of phase 1. From
    // then on the replay is finished, and further steps repeat that state.
    world.Step(2);
    EXPECT_EQ(module.State(), RichState(1));
    EXPECT_TRUE(module.BackendAs<ReplayBackend>()->Finished());
    world.Step(2);
    EXPECT_EQ(module.State(), RichState(1)) << "the last whole frame stays";

    auto finished = InputRecordingFile::Load(recording);  // the recorder finished its own file
    ASSERT_TRUE(finished) << finished.ErrorMessage();
    EXPECT_FALSE(finished->cutShort);
    EXPECT_EQ(finished->frames.size(), 3u);
    fs::remove(path);
    fs::remove(recording);
}

// One scripted game: buttons, a device that comes and goes, a hand that moves.
void Script(SimulatedBackend& sim, int frame) {
    // Frame 0 has to run first: it adds the headset as device 0 and the left controller as device
    // 1, and later frames rely on these positions. A second controller arrives in frame 3, a hand
    // is tracked from frame 5, and the left controller's device goes away in frame 7.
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
    // The trigger repeats 0, 1/3, 2/3, 1, while the button is held only in every third frame: 0,
    // 3, 6 and 9. Each press is thus followed by a release, which gives the replay several edges
    // to reproduce.
    state.runtime.leftController.indexTrigger = static_cast<float>(frame % 4) / 3.0f;
    state.runtime.leftController.buttonOne = frame % 3 == 0;
    state.runtime.rightHand.rootPosition = {0.01f * static_cast<float>(frame), 1, 0};
    state.devices[0].Set(XRUsage::DevicePosition, Vector3{0, 1.6f, 0.02f * static_cast<float>(frame)});
}

// Plays the script once while recording, then replays the file in a second world and compares each
// frame's state and the down edge of one button. The edges are not read from the recording but
// worked out again from the replayed states.
TEST(InputReplayTest, ARecordedGameReplaysFrameByFrameWithTheSameEdges) {
    constexpr int FRAMES = 12;
    const fs::path path = TempFile("round-trip.rec");
    std::vector<XRFrameState> recorded;
    std::vector<bool> recordedDown;
    {
        // The recording world lives in a block of its own: leaving it completes the file and
        // removes the first module before the replay's module is created.
        TestWorld world;
        SimulatedXR xr(world.GetEngine());
        ASSERT_TRUE(XRLaunch::StartRecording(xr.module, path, RecordingStart::Here(world.GetEngine())));
        for (int frame = 0; frame < FRAMES; ++frame) {
            // The script changes the backend first, since the Step that follows is what polls and
            // records it.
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
    // The module takes ownership of the backend, so the test asks the module for a pointer to it
    // afterwards.
    XRModule& module = world.GetEngine().AddModule(std::make_unique<XRModule>(std::move(replay).Value()));
    auto* backend = module.BackendAs<ReplayBackend>();
    ASSERT_EQ(backend->FrameCount(), static_cast<std::size_t>(FRAMES));
    for (int frame = 0; frame < FRAMES; ++frame) {
        // Checked before each step, so a request to quit that came before the last frame had been
        // played would fail here.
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
    // The world runs at 0.05 s while the frames were recorded at 0.1, 0.2 and 0.3 s. All three
    // differ, but only the first is reported.
    TestWorld world(0.05f);
    InputRecording recording = ThreeFrames();
    // The backend is built directly from a recording and not through XRLaunch::OpenReplay, so it
    // does not ask the game to quit at the end.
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

TEST(InputReplayTest, AReplayWithNoWholeFrameEndsAtOnceWhenAskedToQuit) {
    const fs::path path = TempFile("header-only.rec");
    {
        // The recorder has written the header as soon as it is created. The copy is taken at that
        // moment and has neither frames nor an end record, which is why it reads as cut short with
        // zero frames instead of failing.
        auto recorder = InputRecorder::Create(path, {"", 0});
        ASSERT_TRUE(recorder);
        fs::copy_file(path, TempFile("header-only-copy.rec"), fs::copy_options::overwrite_existing);
    }
    TestWorld world;
    auto replay = XRLaunch::OpenReplay(TempFile("header-only-copy.rec"));
    ASSERT_TRUE(replay) << replay.ErrorMessage();
    EXPECT_EQ(replay.Value()->FrameCount(), 0u);
    EXPECT_TRUE(replay.Value()->CutShort());
    world.GetEngine().AddModule(std::make_unique<XRModule>(std::move(replay).Value()));
    // One step is enough: with no frame to play, the replay is over at once and the request to
    // quit must not wait for a last frame.
    world.Step();
    EXPECT_TRUE(world.GetEngine().QuitRequested());
    fs::remove(path);
    fs::remove(TempFile("header-only-copy.rec"));
}

// A replay begun in another scene or on other content than its recording says so, once.
TEST(InputReplayTest, AReplayStartedElsewhereThanItsRecordingSaysSoInOneLine) {
    struct Case {
        const char* name;
        RecordingStart recorded;
        const char* playedIn;
        const char* warning;  // nullptr: none
    };
    // The fingerprint is printed as 16 hexadecimal digits, so 42 appears as 000000000000002a. The
    // test game's own fingerprint is 0, which is why a recorded 0 matches. When both scene and
    // content differ, one line has to name both.
    const Case cases[] = {
        {"same place", {"Level1", 0}, "Level1", nullptr},
        {"wrong scene", {"Level1", 0}, "Menu", "recorded in scene 'Level1', but this game is in scene 'Menu'"},
        {"wrong fingerprint", {"Level1", 42}, "Level1",
         "recorded in scene 'Level1' on content 000000000000002a, but this game is on content 0000000000000000"},
        {"both", {"Level1", 42}, "Menu",
         "recorded in scene 'Level1' on content 000000000000002a, but this game is in scene 'Menu' and on content "
         "0000000000000000"},
    };
    for (const Case& c : cases) {
        TestWorld world;
        SceneManager& scenes = world.GetEngine().Scenes();
        scenes.SetBuildList({"Level1", "Menu"});
        // The builders do nothing; the scenes only need to exist so that LoadNow can make one of
        // them current.
        for (const char* name : {"Level1", "Menu"}) scenes.RegisterBuilder(name, [](Scene&) {});
        ASSERT_TRUE(scenes.LoadNow(c.playedIn));
        InputRecording recording = ThreeFrames();
        recording.start = c.recorded;
        world.GetEngine().AddModule(std::make_unique<XRModule>(std::make_unique<ReplayBackend>(recording)));
        // Several frames are stepped to show that the warning is not repeated.
        world.Step(3);
        // Counts the log lines that contain a piece of text. This catches a start warning in any
        // wording, also in the row that expects none, and leaves out other lines such as those
        // about frame times.
        const auto mentions = [&world](const std::string& text) {
            int count = 0;
            for (const std::string& line : world.Log().Texts()) count += line.find(text) != std::string::npos;
            return count;
        };
        EXPECT_EQ(mentions("input recording (in memory): recorded in"), c.warning ? 1 : 0) << c.name;
        if (c.warning) {
            EXPECT_EQ(world.Log().Count(std::string("input recording (in memory): ") + c.warning +
                                        "; the replay may not reproduce the recorded game."),
                      1)
                << c.name;
        }
    }
}

}  // namespace
}  // namespace ballpoint
