/*
 * Turns the bytes of a ByteSource into checked recording frames, one per call. Bytes pass from the
 * source through a fixed buffer and then Take, which advances the position and the running
 * checksum, so header, lengths, frames and end record all share one hash of the file so far. Open
 * hands out a reader only after ReadHeader succeeds. Next then needs the state bytes of the frame
 * before, kept in _previous, so frames can only be read in order; Rewind resets that shared state
 * and reads the header again.
 */
#include "engine/xr/InputRecordingReader.h"

#include <algorithm>
#include <cstring>

#include "engine/xr/ByteReader.h"
#include "engine/xr/InputRecordingFormat.h"
#include "engine/xr/XRFrameStateCodec.h"

namespace ballpoint {

namespace {

constexpr std::size_t BUFFER_BYTES = 1 << 16;

// Puts the lowest byte first: {0x02, 0x01} with count 2 gives 0x0102, or 258. The cast to 64 bits
// comes before the shift because shifting an int by 32 or more is undefined. count may be at most
// 8.
std::uint64_t LittleEndian(const std::uint8_t* bytes, int count) {
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i) value |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    return value;
}

// Rounds down from 1 MiB upwards, so 1572864 prints as "1 MB"; smaller sizes print as exact bytes.
std::string Megabytes(std::uint64_t bytes) {
    if (bytes >= (1u << 20)) return std::to_string(bytes >> 20) + " MB";
    return std::to_string(bytes) + " bytes";
}

// Accepts ASCII 0x20 to 0x7e, and the empty string. Bytes from 0x80 up fail whether char is signed
// (negative, below 0x20) or unsigned (above 0x7e).
bool Printable(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

}  // namespace

// Buffer position and end both start at 0, so the first Take goes to the source. The checksum has
// to start at FNV_OFFSET, not at its member default of 0, to match the hash in the file.
InputRecordingReader::InputRecordingReader(std::unique_ptr<ByteSource> source, std::string name, RecordingLimits limits)
    : _source(std::move(source)),
      _name(std::move(name)),
      _limits(limits),
      _buffer(BUFFER_BYTES),
      _checksum(InputRecordingFormat::FNV_OFFSET) {}

Result<InputRecordingReader> InputRecordingReader::Open(std::unique_ptr<ByteSource> source, std::string name,
                                                        RecordingLimits limits) {
    InputRecordingReader reader(std::move(source), std::move(name), limits);
    if (auto header = reader.ReadHeader(); !header) return Error{header.ErrorMessage()};
    return reader;
}

Result<InputRecordingReader> InputRecordingReader::OpenFile(const std::filesystem::path& path) {
    auto source = FileByteSource::Open(path);
    // No reader exists yet to call Fail on, so the same prefix is built by hand.
    if (!source) return Error{"input recording " + path.string() + ": " + source.ErrorMessage()};
    return Open(std::move(source).Value(), path.string());
}

Error InputRecordingReader::Fail(const std::string& what) const { return Error{"input recording " + _name + ": " + what}; }

// Copies from the buffer and refills it whenever it runs dry, so one request may span several
// source reads. Fewer bytes than asked for is no error here: callers compare the count and decide
// whether that means a damaged header or a recording cut short.
Result<std::size_t> InputRecordingReader::Take(std::uint8_t* into, std::size_t size) {
    std::size_t taken = 0;
    while (taken < size) {
        if (_bufferPosition == _bufferEnd) {
            auto got = _source->Read(_buffer);
            if (!got) return Fail(got.ErrorMessage());
            _bufferPosition = 0;
            _bufferEnd = got.Value();
            // An empty read marks the end of the source.
            if (_bufferEnd == 0) break;
        }
        const std::size_t count = std::min(size - taken, _bufferEnd - _bufferPosition);
        std::memcpy(into + taken, _buffer.data() + _bufferPosition, count);
        // Hashes just the bytes handed out, not the whole refill. The buffer may already hold
        // later records, and TakeChecksum needs the hash as it stands right before the checksum
        // field.
        _checksum = InputRecordingFormat::Fnv1a(std::span(_buffer).subspan(_bufferPosition, count), _checksum);
        _bufferPosition += count;
        taken += count;
    }
    _position += taken;
    return taken;
}

// Seven bits a byte, lowest group first, with the high bit set while more follow: 0xAC 0x02 gives
// 44 + (2 << 7) = 300. A source that ends part way through also returns false.
Result<bool> InputRecordingReader::TakeVarUint(std::uint64_t& value, const std::string& record) {
    value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        std::uint8_t byte = 0;
        auto got = Take(&byte, 1);
        if (!got) return Error{got.ErrorMessage()};
        if (got.Value() == 0) return false;
        value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
        if ((byte & 0x80) == 0) return true;
    }
    // Reached when ten bytes in a row all had the high bit set.
    return Fail(record + " is damaged: bad length");
}

Result<bool> InputRecordingReader::TakeChecksum(const std::string& record) {
    // Copied before Take, which hashes the four checksum bytes as well. Those bytes then count
    // towards the next record's checksum, as the format demands.
    const std::uint32_t expected = _checksum;
    std::uint8_t bytes[4];
    auto got = Take(bytes, sizeof bytes);
    if (!got) return Error{got.ErrorMessage()};
    if (got.Value() < sizeof bytes) return false;
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    // Fuzzing builds leave the comparison out, so that altered input gets past it to the parsing
    // behind.
    if (LittleEndian(bytes, 4) != expected) return Fail(record + " is damaged (checksum mismatch)");
#else
    (void)expected, (void)record;
#endif
    return true;
}

// Unlike in Next, running out of bytes here is an error, since without a whole header there is
// nothing to play.
Result<void> InputRecordingReader::ReadHeader() {
    std::uint8_t fixed[8];
    auto got = Take(fixed, 4);
    if (!got) return Error{got.ErrorMessage()};
    // The count is tested first because a short read leaves part of fixed unset. A two-byte file
    // is thus reported as a bad signature, not as truncated.
    if (got.Value() < 4 || !std::equal(fixed, fixed + 4, InputRecordingFormat::MAGIC)) {
        return Fail("not an input recording (bad signature)");
    }
    got = Take(fixed + 4, 4);
    if (!got) return Error{got.ErrorMessage()};
    if (got.Value() < 4) return Fail("truncated in the header");
    const auto version = static_cast<std::uint16_t>(LittleEndian(fixed + 4, 2));
    // Comes before the checksum, so a file of another version is named as such and not as damaged.
    if (version != InputRecordingFormat::VERSION) {
        return Fail("version " + std::to_string(version) + " is not supported (this build reads version " +
                    std::to_string(InputRecordingFormat::VERSION) + ")");
    }
    if (LittleEndian(fixed + 6, 2) != 0) return Fail("damaged header");
    if (_source->Size() > _limits.maxBytes) {
        return Fail("is " + Megabytes(_source->Size()) + "; a recording may be at most " + Megabytes(_limits.maxBytes));
    }

    std::uint64_t nameLength = 0;
    auto hasLength = TakeVarUint(nameLength, "the header");
    if (!hasLength) return Error{hasLength.ErrorMessage()};
    if (!hasLength.Value()) return Fail("truncated in the header");
    // The checksum has not vouched for this length yet, so it is bounded before the string is
    // allocated.
    if (nameLength > InputRecordingFormat::MAX_SCENE_NAME) return Fail("damaged header");
    std::string scene(nameLength, '\0');
    std::uint8_t fingerprint[8];
    for (auto [into, size] : {std::pair{reinterpret_cast<std::uint8_t*>(scene.data()), scene.size()},
                              std::pair{fingerprint, sizeof fingerprint}}) {
        got = Take(into, size);
        if (!got) return Error{got.ErrorMessage()};
        if (got.Value() < size) return Fail("truncated in the header");
    }
    auto sealed = TakeChecksum("the header");
    if (!sealed) return Error{sealed.ErrorMessage()};
    if (!sealed.Value()) return Fail("truncated in the header");
    // Scene names go into messages; a name that cannot be printed is no scene of ours.
    if (!Printable(scene)) return Fail("damaged header (the scene name is not printable)");
    // Stored only once every check has passed, so a failed header leaves _start as it was.
    _start.scene = std::move(scene);
    _start.contentFingerprint = LittleEndian(fingerprint, 8);
    return {};
}

// Gives a frame, nothing, or an error. A source that ends inside a record counts as cut short and
// ends the recording quietly; bytes that are present but wrong are errors.
Result<std::optional<InputRecording::Frame>> InputRecordingReader::Next() {
    using Frame = std::optional<InputRecording::Frame>;
    if (_over) return Frame();
    const auto cut = [this] {
        _over = true;
        _cutShort = true;
        return Frame();
    };

    // Noted before the tag is taken, because Take moves _position on.
    const std::uint64_t recordStart = _position;
    std::uint8_t tag = 0;
    auto got = Take(&tag, 1);
    if (!got) return Error{got.ErrorMessage()};
    if (got.Value() == 0) return cut();

    if (tag == InputRecordingFormat::END_TAG) {
        std::uint8_t count[4];
        got = Take(count, sizeof count);
        if (!got) return Error{got.ErrorMessage()};
        if (got.Value() < sizeof count) return cut();
        auto sealed = TakeChecksum("the end record");
        if (!sealed) return Error{sealed.ErrorMessage()};
        if (!sealed.Value()) return cut();
        const std::uint64_t frameCount = LittleEndian(count, 4);
        if (frameCount != _framesRead) {
            return Fail("the end record counts " + std::to_string(frameCount) + " frames but the file holds " +
                        std::to_string(_framesRead));
        }
        // Asks for one more byte only to prove that there is none.
        std::uint8_t extra = 0;
        got = Take(&extra, 1);
        if (!got) return Error{got.ErrorMessage()};
        if (got.Value() != 0) return Fail("unexpected bytes after the end record");
        _over = true;
        return Frame();
    }
    if (tag != InputRecordingFormat::FRAME_TAG) {
        return Fail("unknown record " + std::to_string(tag) + " at byte " + std::to_string(recordStart));
    }
    // Tested after the end record is handled, so a recording of exactly maxFrames frames still
    // finishes normally.
    if (_framesRead >= _limits.maxFrames) {
        return Fail("holds more than " + std::to_string(_limits.maxFrames) + " frames, the most a recording may hold");
    }

    const std::string frameName = "frame " + std::to_string(_framesRead + 1);
    std::uint64_t length = 0;
    auto hasLength = TakeVarUint(length, frameName);
    if (!hasLength) return Error{hasLength.ErrorMessage()};
    if (!hasLength.Value()) return cut();
    // Bounds the allocation below, as the checksum is not read until the body is in memory.
    if (length > InputRecordingFormat::MAX_RECORD_BYTES) return Fail(frameName + " is damaged: bad length");
    _record.resize(length);
    got = Take(_record.data(), _record.size());
    if (!got) return Error{got.ErrorMessage()};
    if (got.Value() < _record.size()) return cut();
    auto sealed = TakeChecksum(frameName);
    if (!sealed) return Error{sealed.ErrorMessage()};
    if (!sealed.Value()) return cut();

    ByteReader body(_record);
    const float frameTime = body.F32();
    const std::uint64_t stateLength = body.VarUint();
    if (body.Failed() || stateLength > InputRecordingFormat::MAX_STATE_BYTES) {
        return Fail(frameName + " is damaged: bad length");
    }
    // The runs must rebuild the state and also use up the record exactly; leftover bytes count as
    // damage. For the first frame _previous is empty.
    if (!InputRecordingFormat::ReadRuns(body, stateLength, _previous, _current) || !body.AtEnd()) {
        return Fail(frameName + " is damaged: bad runs");
    }
    auto state = XRFrameStateCodec::Decode(_current);
    if (!state) return Fail(frameName + " is damaged: " + state.ErrorMessage());
    // Done only after the state decodes. The new bytes become the base for the next frame, and the
    // older vector is reused as the next output without copying.
    std::swap(_previous, _current);
    ++_framesRead;
    return Frame(InputRecording::Frame{frameTime, std::move(state).Value()});
}

// Everything that depends on the place in the file goes back to its starting value. A kept
// checksum would fail the header, and kept state bytes would be the wrong base for the first
// frame. Reading the header again brings position and checksum to the first frame.
Result<void> InputRecordingReader::Rewind() {
    if (auto rewound = _source->Rewind(); !rewound) return Fail(rewound.ErrorMessage());
    _bufferPosition = _bufferEnd = 0;
    _position = 0;
    _checksum = InputRecordingFormat::FNV_OFFSET;
    _previous.clear();
    _current.clear();
    _framesRead = 0;
    _over = _cutShort = false;
    return ReadHeader();
}

// Starts from the current position, so frames already taken with Next are not included. An error
// drops the frames gathered so far.
Result<InputRecording> InputRecordingReader::ReadAll() {
    InputRecording recording;
    recording.start = _start;
    while (true) {
        auto frame = Next();
        if (!frame) return Error{frame.ErrorMessage()};
        if (!frame.Value()) break;
        recording.frames.push_back(std::move(*frame.Value()));
    }
    // Known only after Next has returned nothing, hence set after the loop.
    recording.cutShort = _cutShort;
    return recording;
}

}  // namespace ballpoint
