#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/xr/InputRecording.h"

namespace ballpoint {

// The recording file, version 1, little-endian:
//   header  "BPIR", u16 version, u16 0
//   frames  u8 1, varint length, then that many bytes: f32 frame time, varint state length, and
//           the state's bytes (XRFrameStateCodec) XORed with the previous frame's, as runs of
//           (varint zero count, varint literal count, literal bytes); so unchanged input costs
//           a few bytes a frame
//   end     u8 0, u32 frame count, u32 FNV-1a of every byte before this field
// A file without its end record was cut short.
class InputRecordingFormat {
public:
    static constexpr std::uint16_t VERSION = 1;
    static constexpr std::uint8_t FRAME_TAG = 1;
    static constexpr std::uint8_t END_TAG = 0;

    // Builds a file piece by piece: header, each frame, end. Keeps what the next frame and the
    // checksum need.
    class Writer {
    public:
        void AppendHeader(std::vector<std::uint8_t>& out);
        void AppendFrame(const XRFrameState& state, float frameTime, std::vector<std::uint8_t>& out);
        void AppendEnd(std::vector<std::uint8_t>& out);
        std::uint32_t FrameCount() const { return _frameCount; }

    private:
        void Hash(const std::vector<std::uint8_t>& out, std::size_t from);

        std::vector<std::uint8_t> _previous;
        std::vector<std::uint8_t> _current;
        std::uint32_t _checksum = 2166136261u;
        std::uint32_t _frameCount = 0;
    };

    static std::vector<std::uint8_t> Encode(const InputRecording& recording);
    // `source` names the file in error messages.
    static Result<InputRecording> Decode(std::span<const std::uint8_t> bytes, std::string_view source);

    static std::uint32_t Fnv1a(std::span<const std::uint8_t> bytes, std::uint32_t hash = 2166136261u);
};

}  // namespace ballpoint
