#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/core/Result.h"
#include "engine/xr/InputRecordingFormat.h"
#include "engine/xr/RecordingStart.h"

namespace ballpoint {

struct XRFrameState;

// Streams a recording to a file as the game runs (hand it to XRModule::StartRecording for
// `--record FILE`). Each frame is written when recorded; the end record is written by Finish or,
// failing that, by the destructor. A file whose recorder never finished reads as cut short.
class InputRecorder {
public:
    // `start`: where the game is when the first frame will be recorded (RecordingStart::Here).
    static Result<std::unique_ptr<InputRecorder>> Create(const std::filesystem::path& path,
                                                         const RecordingStart& start);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    Result<void> RecordFrame(const XRFrameState& state, float frameTime);
    // Writes the end record and closes the file; later calls do nothing.
    Result<void> Finish();

    std::uint32_t FrameCount() const { return _writer.FrameCount(); }
    const std::filesystem::path& Path() const { return _path; }

private:
    InputRecorder(std::filesystem::path path, std::ofstream file);
    Result<void> Flush();

    std::filesystem::path _path;
    std::ofstream _file;
    InputRecordingFormat::Writer _writer;
    std::vector<std::uint8_t> _buffer;
    bool _finished = false;
};

}  // namespace ballpoint
