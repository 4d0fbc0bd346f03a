#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/xr/ByteSource.h"
#include "engine/xr/InputRecording.h"
#include "engine/xr/InputRecordingFormat.h"

namespace ballpoint {

// What a reader takes at most before it refuses a recording.
struct RecordingLimits {
    std::uint64_t maxBytes = InputRecordingFormat::MAX_FILE_BYTES;
    std::uint32_t maxFrames = InputRecordingFormat::MAX_FRAMES;
};

// Streams a recording (InputRecordingFormat) one frame at a time, keeping only that frame and the
// one before: memory does not grow with the file. Opening checks the signature before anything
// else, then the version, the header and the size cap. Errors name the recording and what is
// wrong: not a file, not a recording, another version, too large, too many frames, damaged (and
// where).
class InputRecordingReader {
public:
    // `name` names the recording in every error.
    static Result<InputRecordingReader> Open(std::unique_ptr<ByteSource> source, std::string name,
                                             RecordingLimits limits = {});
    static Result<InputRecordingReader> OpenFile(const std::filesystem::path& path);

    const RecordingStart& Start() const { return _start; }
    const std::string& Name() const { return _name; }

    // The next whole frame; nothing once the recording is over, at its end record or, in a file
    // cut short, at the end of its last whole frame (CutShort then says so).
    Result<std::optional<InputRecording::Frame>> Next();
    bool CutShort() const { return _cutShort; }
    std::uint32_t FramesRead() const { return _framesRead; }

    // Back to before the first frame.
    Result<void> Rewind();

    // Every frame left, as one recording (for tools and tests; replays stream).
    Result<InputRecording> ReadAll();

private:
    InputRecordingReader(std::unique_ptr<ByteSource> source, std::string name, RecordingLimits limits);
    Error Fail(const std::string& what) const;
    Result<void> ReadHeader();
    // Up to `size` bytes, fewer only at the end of the source; every byte taken joins the checksum.
    Result<std::size_t> Take(std::uint8_t* into, std::size_t size);
    // False at the end of the source; `record` names what it belongs to in errors.
    Result<bool> TakeVarUint(std::uint64_t& value, const std::string& record);
    // The checksum field that ends a record: Ok(false) when the source ends inside it.
    Result<bool> TakeChecksum(const std::string& record);

    std::unique_ptr<ByteSource> _source;
    std::string _name;
    RecordingLimits _limits;
    RecordingStart _start;
    std::vector<std::uint8_t> _buffer;
    std::size_t _bufferPosition = 0;
    std::size_t _bufferEnd = 0;
    std::uint64_t _position = 0;
    std::uint32_t _checksum = 0;
    std::vector<std::uint8_t> _record;
    std::vector<std::uint8_t> _previous;
    std::vector<std::uint8_t> _current;
    std::uint32_t _framesRead = 0;
    bool _over = false;
    bool _cutShort = false;
};

}  // namespace ballpoint
