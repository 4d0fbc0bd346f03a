#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Result.h"
#include "engine/xr/XRFrameState.h"

namespace ballpoint {

// One frame's state as bytes, field by field in a fixed order; the inside of a recording's frame.
// Decoding checks every count, length and enumeration, and that nothing is left over.
class XRFrameStateCodec {
public:
    // Limits that a decoded frame must keep, so a damaged count cannot ask for gigabytes.
    static constexpr std::size_t MAX_DEVICES = 64;
    static constexpr std::size_t MAX_SUBSYSTEMS = 16;
    static constexpr std::size_t MAX_BONES = 64;
    static constexpr std::size_t MAX_CAPSULES = 64;
    static constexpr std::size_t MAX_STRING = 1024;
    static constexpr std::size_t MAX_VIEWS = 4;

    static void Encode(const XRFrameState& state, std::vector<std::uint8_t>& out);
    // The error tells what was wrong and at which byte.
    static Result<XRFrameState> Decode(std::span<const std::uint8_t> bytes);
};

}  // namespace ballpoint
