// Replaying a long recording: how fast its frames stream and how much memory the replay holds,
// which must not grow with the file.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/xr/InputRecorder.h"
#include "engine/xr/ReplayBackend.h"
#include "engine/xr/XRFrameState.h"
#include "engine/xr/XRUsage.h"

namespace ballpoint {
namespace {

// Peak resident memory of this process so far, in bytes.
double PeakResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The prefix is 6 characters long; stod skips the blanks after it and stops at the unit. A
        // line giving 5120 kB returns 5120 * 1024 = 5,242,880 bytes.
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) * 1024.0;
    }
    // Without the status file or its line, both readings are 0 and so is the reported growth.
    return 0;
}

// A player who never holds still: head, both controllers and both tracked hands move every frame.
std::filesystem::path WriteRecording(int frames) {
    const auto path = std::filesystem::temp_directory_path() / ("ballpoint-replay-bench-" + std::to_string(::getpid()));
    auto recorder = InputRecorder::Create(path, {"Level1", 0});
    // An empty path is how every failure here reaches the caller.
    if (!recorder) return {};
    SimulatedBackend sim;
    const auto head = sim.AddHeadset();
    const auto left = sim.AddController(Handedness::Left);
    const auto right = sim.AddController(Handedness::Right);
    sim.SetHandTracked(Handedness::Left, true);
    sim.SetHandTracked(Handedness::Right, true);
    XRFrameState state;
    for (int frame = 0; frame < frames; ++frame) {
        // Time in seconds at 72 frames per second: frame 36 is t = 0.5. Motion depends on the
        // frame number alone, so each run records the same input.
        const float t = static_cast<float>(frame) / 72.0f;
        sim.Device(head).Set(XRUsage::DevicePosition, Vector3{0.1f * std::sin(t), 1.6f, 0.1f * std::cos(t)});
        sim.Device(left).Set(XRUsage::DevicePosition, Vector3{-0.2f, 1.0f + 0.1f * std::sin(3 * t), 0.3f});
        sim.Device(right).Set(XRUsage::DevicePosition, Vector3{0.2f, 1.0f, 0.3f + 0.1f * std::cos(2 * t)});
        sim.Device(right).Set(XRUsage::Trigger, 0.5f + 0.5f * std::sin(5 * t));
        // Stays within 0 to 1, and so does 1 - curl, which the right hand uses to move
        // neighbouring fingers in opposite directions.
        const float curl = 0.5f + 0.5f * std::sin(4 * t);
        sim.PoseHand(Handedness::Left, HandPose{{curl, curl, curl, curl, curl}, curl});
        sim.PoseHand(Handedness::Right, HandPose{{1 - curl, curl, 1 - curl, curl, 1 - curl}, 1 - curl});
        sim.Poll(state, 1.0f / 72);
        if (!recorder.Value()->RecordFrame(state, 1.0f / 72)) return {};
    }
    if (!recorder.Value()->Finish()) return {};
    return path;
}

// Opens a recording of the argument's frames (a checking pass), then plays every frame.
void BM_ReplayOfALongRecording(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    const std::filesystem::path path = WriteRecording(frames);
    if (path.empty()) {
        state.SkipWithError("cannot write the recording in the temporary folder");
        return;
    }
    // Read after the recording is written: the peak never falls, so the growth counts only memory
    // beyond what writing had already reached.
    const double peakBefore = PeakResidentBytes();
    for (auto _ : state) {
        auto replay = ReplayBackend::Open(path);
        if (!replay) {
            state.SkipWithError(replay.ErrorMessage().c_str());
            break;
        }
        XRFrameState played;
        while (!replay.Value()->Finished()) replay.Value()->Poll(played, 1.0f / 72);
        benchmark::DoNotOptimize(played);
    }
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / (1 << 20);
    // Opening happens inside the timed loop, so this rate includes the checking pass as well as
    // the playing.
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames) * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
    state.counters["peak_growth_MB"] = (PeakResidentBytes() - peakBefore) / (1 << 20);
    std::filesystem::remove(path);
}
// At 72 frames per second these are one minute (4,320 frames) and thirty minutes (129,600 frames);
// comparing the two shows whether memory follows the length.
BENCHMARK(BM_ReplayOfALongRecording)->Arg(72 * 60)->Arg(72 * 60 * 30)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ballpoint

BENCHMARK_MAIN();
