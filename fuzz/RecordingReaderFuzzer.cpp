// Feeds arbitrary bytes to the recording reader as a recording file, read through twice (as a
// replay does: once to check it, then to play it). Any input must end in frames or one error line,
// the same both times: no crash, no hang, no sanitizer report, no memory beyond one frame's.
// The fuzz build skips the checksums (FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION), so that inputs
// reach the frame decoding behind them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/xr/ByteSource.h"
#include "engine/xr/InputRecordingReader.h"
#include "fuzz/FuzzInput.h"

namespace {

// Small caps, so that the caps themselves are reached.
constexpr ballpoint::RecordingLimits LIMITS{.maxBytes = 1 << 20, .maxFrames = 512};

// The frames read, or the error that ended them.
std::string ReadThrough(ballpoint::InputRecordingReader& reader) {
    std::string outcome;
    while (true) {
        auto frame = reader.Next();
        if (!frame) {
            ballpoint::RequireOneLine(frame.ErrorMessage());
            return outcome + frame.ErrorMessage();
        }
        if (!frame.Value()) return outcome + (reader.CutShort() ? "cut short" : "ended");
        outcome += std::to_string(frame.Value()->frameTime) + " " + std::to_string(frame.Value()->state.devices.size()) + ";";
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto reader = ballpoint::InputRecordingReader::Open(
        std::make_unique<ballpoint::MemoryByteSource>(std::vector<std::uint8_t>(data, data + size)), "fuzz.input",
        LIMITS);
    if (!reader) {
        ballpoint::RequireOneLine(reader.ErrorMessage());
        return 0;
    }
    const std::string first = ReadThrough(reader.Value());
    if (!reader->Rewind()) __builtin_trap();
    if (ReadThrough(reader.Value()) != first) __builtin_trap();
    return 0;
}
