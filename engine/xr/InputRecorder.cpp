/*
 * Streams a recording to disk record by record. Create opens the file and writes the header,
 * RecordFrame adds frames and Finish adds the end record; each step encodes into the shared
 * buffer, which Flush then writes out and empties.
 */
#include "engine/xr/InputRecorder.h"

namespace ballpoint {

Result<std::unique_ptr<InputRecorder>> InputRecorder::Create(const std::filesystem::path& path,
                                                             const RecordingStart& start) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return Error{"input recording " + path.string() + ": cannot be created"};
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<InputRecorder> recorder(new InputRecorder(path, std::move(file)));
    recorder->_writer.AppendHeader(start, recorder->_buffer);
    // Flushing the header now reports an unwritable file at creation, not at the first frame.
    if (auto flushed = recorder->Flush(); !flushed) return Error{flushed.ErrorMessage()};
    return recorder;
}

InputRecorder::InputRecorder(std::filesystem::path path, std::ofstream file)
    : _path(std::move(path)), _file(std::move(file)) {}

// A destructor cannot report the result; call Finish first to learn of a write error.
InputRecorder::~InputRecorder() { (void)Finish(); }

Result<void> InputRecorder::RecordFrame(const XRFrameState& state, float frameTime) {
    if (_finished) return Error{"input recording " + _path.string() + ": already finished"};
    _writer.AppendFrame(state, frameTime, _buffer);
    return Flush();
}

Result<void> InputRecorder::Finish() {
    if (_finished) return {};
    // Set before writing, so a Finish that fails is not tried again by the destructor.
    _finished = true;
    _writer.AppendEnd(_buffer);
    auto flushed = Flush();
    _file.close();
    // The flush error takes precedence; the check after it catches a failure of the close itself.
    if (!flushed) return flushed;
    if (!_file) return Error{"input recording " + _path.string() + ": cannot be written"};
    return {};
}

Result<void> InputRecorder::Flush() {
    _file.write(reinterpret_cast<const char*>(_buffer.data()), static_cast<std::streamsize>(_buffer.size()));
    _buffer.clear();
    // Written through at once, so a game that crashes leaves every frame but the end record.
    _file.flush();
    if (!_file) return Error{"input recording " + _path.string() + ": cannot be written"};
    return {};
}

}  // namespace ballpoint
