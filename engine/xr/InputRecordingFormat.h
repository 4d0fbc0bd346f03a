#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/xr/InputRecording.h"

namespace ballpoint {

// The recording file, version 2, little-endian. Every record ends with a u32 checksum, the
// FNV-1a of every byte of the file before that field, so damage is found where it is and the
// frames of a file cut short can be trusted up to the cut.
//   header  "BPIR", u16 version, u16 0, the start scene (varint length, bytes), u64 content
//           fingerprint, checksum
//   frames  u8 1, varint length, then that many bytes: f32 frame time, varint state length, and
//           the state's bytes (XRFrameStateCodec) XORed with the previous frame's, as runs of
//           (varint zero count, varint literal count, literal bytes); then the checksum. So
//           unchanged input costs a few bytes a frame.
//   end     u8 0, u32 frame count, checksum
// A file without its end record was cut short (the recording game was killed); it reads as its
// whole frames.
class InputRecordingFormat {
public:
    static constexpr std::uint8_t MAGIC[4] = {'B', 'P', 'I', 'R'};
    static constexpr std::uint16_t VERSION = 2;
    static constexpr std::uint8_t FRAME_TAG = 1;
    static constexpr std::uint8_t END_TAG = 0;
    static constexpr std::size_t MAX_SCENE_NAME = 256;
    // Far above any real frame; a damaged length must not allocate without bound.
    static constexpr std::uint64_t MAX_STATE_BYTES = 1u << 20;
    static constexpr std::uint64_t MAX_RECORD_BYTES = 2 * MAX_STATE_BYTES + 64;
    // Eight hours at 72 frames a second, and a size far above what that takes.
    static constexpr std::uint32_t MAX_FRAMES = 8 * 3600 * 72;
    static constexpr std::uint64_t MAX_FILE_BYTES = 256ull << 20;

    // Builds a file piece by piece: header, each frame, end. Keeps what the next frame and the
    // checksum need.
    class Writer {
    public:
        void AppendHeader(const RecordingStart& start, std::vector<std::uint8_t>& out);
        void AppendFrame(const XRFrameState& state, float frameTime, std::vector<std::uint8_t>& out);
        void AppendEnd(std::vector<std::uint8_t>& out);
        std::uint32_t FrameCount() const { return _frameCount; }

    private:
        // Hashes what was appended from `from` on, then appends the checksum (and hashes it).
        void Seal(std::vector<std::uint8_t>& out, std::size_t from);

        std::vector<std::uint8_t> _previous;
        std::vector<std::uint8_t> _current;
        std::uint32_t _checksum = FNV_OFFSET;
        std::uint32_t _frameCount = 0;
    };

    static std::vector<std::uint8_t> Encode(const InputRecording& recording);
    // Reads a whole recording held in memory (InputRecordingReader streams one). `source` names
    // it in error messages.
    static Result<InputRecording> Decode(std::span<const std::uint8_t> bytes, std::string_view source);

    static constexpr std::uint32_t FNV_OFFSET = 2166136261u;
    static std::uint32_t Fnv1a(std::span<const std::uint8_t> bytes, std::uint32_t hash = FNV_OFFSET);

    // The state's bytes from a frame's runs over the previous frame's; false when they do not fit.
    static bool ReadRuns(class ByteReader& in, std::size_t length, const std::vector<std::uint8_t>& previous,
                         std::vector<std::uint8_t>& out);
};

}  // namespace ballpoint
