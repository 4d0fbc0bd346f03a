/*
 * Encodes recordings as a header, one record per frame and an end record, each sealed with a
 * running checksum. A frame is stored as its XOR difference from the previous frame's bytes, with
 * runs of zeros compressed. Writer therefore carries state from call to call, and one Writer must
 * append the records of a recording in order. Decode hands the bytes to InputRecordingReader, and
 * ReadRuns undoes the compression.
 */
#include "engine/xr/InputRecordingFormat.h"

#include "engine/xr/ByteReader.h"
#include "engine/xr/ByteSource.h"
#include "engine/xr/ByteWriter.h"
#include "engine/xr/InputRecordingReader.h"
#include "engine/xr/XRFrameStateCodec.h"

namespace ballpoint {

namespace {

// Runs of zeros shorter than this stay inside a literal run; it costs less than breaking it.
constexpr std::size_t MIN_ZERO_RUN = 3;

// Writes pairs of zero count and literal count, each followed by the literal bytes. For 0 0 0 0 5
// 0 7 0 0 0 it writes (4, 3) with 5 0 7, since the single zero stays in the literal, then (3, 0)
// for the tail.
void WriteRuns(const std::vector<std::uint8_t>& diff, ByteWriter& out) {
    std::size_t position = 0;
    while (position < diff.size()) {
        std::size_t zeros = 0;
        while (position + zeros < diff.size() && diff[position + zeros] == 0) ++zeros;
        position += zeros;
        std::size_t literal = 0;
        while (position + literal < diff.size()) {
            std::size_t run = 0;
            while (position + literal + run < diff.size() && diff[position + literal + run] == 0) ++run;
            // Zeros that reach the end always close the literal, even fewer than MIN_ZERO_RUN, as
            // no literal byte follows them.
            if (run >= MIN_ZERO_RUN || position + literal + run == diff.size()) break;
            // Takes in the short run of zeros and the non-zero byte that ended it.
            literal += run + 1;
        }
        out.VarUint(zeros);
        out.VarUint(literal);
        out.Bytes(diff.data() + position, literal);
        position += literal;
    }
}

}  // namespace

// Rebuilds the difference first, then applies the previous frame to it. On false, out holds
// partial data and must not be used.
bool InputRecordingFormat::ReadRuns(ByteReader& in, std::size_t length, const std::vector<std::uint8_t>& previous,
                                    std::vector<std::uint8_t>& out) {
    out.assign(length, 0);
    std::size_t position = 0;
    while (position < length) {
        const std::uint64_t zeros = in.VarUint();
        const std::uint64_t literal = in.VarUint();
        // Comparing with the space left avoids sums that could wrap around, and the zeros test
        // comes first so the second subtraction cannot go below zero.
        if (in.Failed() || zeros > length - position || literal > length - position - zeros) return false;
        // An empty pair would not advance position, and WriteRuns does not produce one.
        if (zeros == 0 && literal == 0) return false;
        position += zeros;
        const auto bytes = in.Bytes(literal);
        if (in.Failed()) return false;
        for (std::size_t i = 0; i < literal; ++i) out[position + i] = bytes[i];
        position += literal;
    }
    // XOR with the same bytes restores the originals; bytes past the end of the previous frame
    // were stored unchanged.
    for (std::size_t i = 0; i < length && i < previous.size(); ++i) out[i] ^= previous[i];
    return true;
}

// Passing an earlier result as hash continues it over further bytes, which Seal relies on. The
// multiplication wraps modulo 2^32 by design.
std::uint32_t InputRecordingFormat::Fnv1a(std::span<const std::uint8_t> bytes, std::uint32_t hash) {
    for (std::uint8_t byte : bytes) {
        hash ^= byte;
        hash *= 16777619u;
    }
    return hash;
}

// Appends a checksum that covers the bytes since `from` and, through the running value, the
// records before them. A record removed or moved thus upsets the checksums that follow.
void InputRecordingFormat::Writer::Seal(std::vector<std::uint8_t>& out, std::size_t from) {
    _checksum = Fnv1a(std::span(out).subspan(from), _checksum);
    const std::size_t at = out.size();
    ByteWriter(out).U32(_checksum);
    // The stored checksum is hashed in as well, so a reader has to do the same to stay in step.
    _checksum = Fnv1a(std::span(out).subspan(at), _checksum);
}

void InputRecordingFormat::Writer::AppendHeader(const RecordingStart& start, std::vector<std::uint8_t>& out) {
    const std::size_t from = out.size();
    ByteWriter writer(out);
    writer.Bytes(MAGIC, sizeof MAGIC);
    writer.U16(VERSION);
    writer.U16(0);
    // Names longer than MAX_SCENE_NAME are stored cut off.
    writer.String(start.scene.substr(0, MAX_SCENE_NAME));
    writer.U64(start.contentFingerprint);
    Seal(out, from);
}

void InputRecordingFormat::Writer::AppendFrame(const XRFrameState& state, float frameTime,
                                               std::vector<std::uint8_t>& out) {
    _current.clear();
    XRFrameStateCodec::Encode(state, _current);
    std::vector<std::uint8_t> diff(_current);
    // Unchanged bytes become zero. If the encoding has grown, the extra bytes stay as they are.
    for (std::size_t i = 0; i < diff.size() && i < _previous.size(); ++i) diff[i] ^= _previous[i];

    std::vector<std::uint8_t> payload;
    ByteWriter body(payload);
    body.F32(frameTime);
    // ReadRuns needs the decoded length up front, because the runs carry no end mark.
    body.VarUint(_current.size());
    WriteRuns(diff, body);

    const std::size_t from = out.size();
    ByteWriter writer(out);
    writer.U8(FRAME_TAG);
    // The payload is built in its own buffer because its size has to precede it.
    writer.VarUint(payload.size());
    writer.Bytes(payload.data(), payload.size());
    Seal(out, from);
    // The current bytes become the base for the next frame; swapping reuses both buffers.
    std::swap(_previous, _current);
    ++_frameCount;
}

void InputRecordingFormat::Writer::AppendEnd(std::vector<std::uint8_t>& out) {
    const std::size_t from = out.size();
    ByteWriter writer(out);
    writer.U8(END_TAG);
    // The count lets the end record be checked against the frames before it.
    writer.U32(_frameCount);
    Seal(out, from);
}

std::vector<std::uint8_t> InputRecordingFormat::Encode(const InputRecording& recording) {
    std::vector<std::uint8_t> out;
    Writer writer;
    writer.AppendHeader(recording.start, out);
    for (const InputRecording::Frame& frame : recording.frames) writer.AppendFrame(frame.state, frame.frameTime, out);
    writer.AppendEnd(out);
    return out;
}

Result<InputRecording> InputRecordingFormat::Decode(std::span<const std::uint8_t> bytes, std::string_view source) {
    // The source takes its own copy of the bytes, as a span owns nothing.
    auto reader = InputRecordingReader::Open(
        std::make_unique<MemoryByteSource>(std::vector<std::uint8_t>(bytes.begin(), bytes.end())), std::string(source));
    if (!reader) return Error{reader.ErrorMessage()};
    return reader->ReadAll();
}

}  // namespace ballpoint
