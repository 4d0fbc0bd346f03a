#include "engine/xr/InputRecordingFormat.h"

#include <algorithm>
#include <string>

#include "engine/xr/ByteReader.h"
#include "engine/xr/ByteWriter.h"
#include "engine/xr/XRFrameStateCodec.h"

namespace ballpoint {

namespace {

constexpr std::uint8_t MAGIC[4] = {'B', 'P', 'I', 'R'};

// Far above any real frame; a damaged length must not allocate without bound.
constexpr std::uint64_t MAX_STATE_BYTES = 1u << 20;

// Runs of zeros shorter than this stay inside a literal run; it costs less than breaking it.
constexpr std::size_t MIN_ZERO_RUN = 3;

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
            if (run >= MIN_ZERO_RUN || position + literal + run == diff.size()) break;
            literal += run + 1;
        }
        out.VarUint(zeros);
        out.VarUint(literal);
        out.Bytes(diff.data() + position, literal);
        position += literal;
    }
}

bool ReadRuns(ByteReader& in, std::size_t length, const std::vector<std::uint8_t>& previous,
              std::vector<std::uint8_t>& out) {
    out.assign(length, 0);
    std::size_t position = 0;
    while (position < length) {
        const std::uint64_t zeros = in.VarUint();
        const std::uint64_t literal = in.VarUint();
        if (in.Failed() || zeros > length - position || literal > length - position - zeros) return false;
        if (zeros == 0 && literal == 0) return false;
        position += zeros;
        const auto bytes = in.Bytes(literal);
        if (in.Failed()) return false;
        for (std::size_t i = 0; i < literal; ++i) out[position + i] = bytes[i];
        position += literal;
    }
    for (std::size_t i = 0; i < length && i < previous.size(); ++i) out[i] ^= previous[i];
    return true;
}

}  // namespace

std::uint32_t InputRecordingFormat::Fnv1a(std::span<const std::uint8_t> bytes, std::uint32_t hash) {
    for (std::uint8_t byte : bytes) {
        hash ^= byte;
        hash *= 16777619u;
    }
    return hash;
}

void InputRecordingFormat::Writer::Hash(const std::vector<std::uint8_t>& out, std::size_t from) {
    _checksum = Fnv1a(std::span(out).subspan(from), _checksum);
}

void InputRecordingFormat::Writer::AppendHeader(std::vector<std::uint8_t>& out) {
    const std::size_t start = out.size();
    ByteWriter writer(out);
    writer.Bytes(MAGIC, sizeof MAGIC);
    writer.U16(VERSION);
    writer.U16(0);
    Hash(out, start);
}

void InputRecordingFormat::Writer::AppendFrame(const XRFrameState& state, float frameTime,
                                               std::vector<std::uint8_t>& out) {
    _current.clear();
    XRFrameStateCodec::Encode(state, _current);
    std::vector<std::uint8_t> diff(_current);
    for (std::size_t i = 0; i < diff.size() && i < _previous.size(); ++i) diff[i] ^= _previous[i];

    std::vector<std::uint8_t> payload;
    ByteWriter body(payload);
    body.F32(frameTime);
    body.VarUint(_current.size());
    WriteRuns(diff, body);

    const std::size_t start = out.size();
    ByteWriter writer(out);
    writer.U8(FRAME_TAG);
    writer.VarUint(payload.size());
    writer.Bytes(payload.data(), payload.size());
    Hash(out, start);
    std::swap(_previous, _current);
    ++_frameCount;
}

void InputRecordingFormat::Writer::AppendEnd(std::vector<std::uint8_t>& out) {
    const std::size_t start = out.size();
    ByteWriter writer(out);
    writer.U8(END_TAG);
    writer.U32(_frameCount);
    Hash(out, start);
    writer.U32(_checksum);
}

std::vector<std::uint8_t> InputRecordingFormat::Encode(const InputRecording& recording) {
    std::vector<std::uint8_t> out;
    Writer writer;
    writer.AppendHeader(out);
    for (const InputRecording::Frame& frame : recording.frames) writer.AppendFrame(frame.state, frame.frameTime, out);
    writer.AppendEnd(out);
    return out;
}

Result<InputRecording> InputRecordingFormat::Decode(std::span<const std::uint8_t> bytes, std::string_view source) {
    const std::string prefix = "input recording " + std::string(source) + ": ";
    auto fail = [&prefix](const std::string& what) { return Error{prefix + what}; };

    ByteReader reader(bytes);
    const auto magic = reader.Bytes(sizeof MAGIC);
    if (reader.Failed() || !std::equal(magic.begin(), magic.end(), MAGIC)) {
        return fail("not an input recording (bad signature)");
    }
    const std::uint16_t version = reader.U16();
    const std::uint16_t reserved = reader.U16();
    if (reader.Failed()) return fail("truncated in the header");
    if (version != VERSION) {
        return fail("version " + std::to_string(version) + " is not supported (this build reads version " +
                    std::to_string(VERSION) + ")");
    }
    if (reserved != 0) return fail("damaged header");

    InputRecording recording;
    std::vector<std::uint8_t> previous;
    std::vector<std::uint8_t> current;
    while (true) {
        const std::size_t recordStart = reader.Position();
        const std::uint8_t tag = reader.U8();
        if (reader.Failed()) {
            return fail("truncated after " + std::to_string(recording.frames.size()) + " frames (no end record)");
        }
        const std::string frameName = "frame " + std::to_string(recording.frames.size() + 1);
        if (tag == END_TAG) {
            const std::uint32_t frameCount = reader.U32();
            const std::size_t checksumAt = reader.Position();
            const std::uint32_t checksum = reader.U32();
            if (reader.Failed()) return fail("truncated in the end record");
            if (checksum != Fnv1a(bytes.subspan(0, checksumAt))) return fail("checksum mismatch (the file is damaged)");
            if (frameCount != recording.frames.size()) {
                return fail("the end record counts " + std::to_string(frameCount) + " frames but the file holds " +
                            std::to_string(recording.frames.size()));
            }
            if (!reader.AtEnd()) return fail("unexpected bytes after the end record");
            return recording;
        }
        if (tag != FRAME_TAG) {
            return fail("unknown record " + std::to_string(tag) + " at byte " + std::to_string(recordStart));
        }
        const std::uint64_t length = reader.VarUint();
        if (reader.Failed() || length > reader.Remaining()) return fail("truncated in " + frameName);
        ByteReader body(reader.Bytes(length));
        const float frameTime = body.F32();
        const std::uint64_t stateLength = body.VarUint();
        if (body.Failed() || stateLength > MAX_STATE_BYTES) return fail(frameName + " is damaged: bad length");
        if (!ReadRuns(body, stateLength, previous, current) || !body.AtEnd()) {
            return fail(frameName + " is damaged: bad runs");
        }
        auto state = XRFrameStateCodec::Decode(current);
        if (!state) return fail(frameName + " is damaged: " + state.ErrorMessage());
        recording.frames.push_back({frameTime, std::move(state).Value()});
        std::swap(previous, current);
    }
}

}  // namespace ballpoint
