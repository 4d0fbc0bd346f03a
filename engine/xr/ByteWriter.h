/*
 * Encodes numbers, flags and text onto the end of a vector that the caller owns and that must
 * outlive the writer. The wider fixed-width calls share one shift loop, so the bytes come out
 * alike whatever the host's byte order.
 */
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace ballpoint {

// Appends little-endian values to a byte buffer (the recording format's building blocks).
class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : _out(out) {}

    void U8(std::uint8_t value) { _out.push_back(value); }
    void U16(std::uint16_t value) { Unsigned(value, 2); }
    void U32(std::uint32_t value) { Unsigned(value, 4); }
    void U64(std::uint64_t value) { Unsigned(value, 8); }
    void I16(std::int16_t value) { U16(static_cast<std::uint16_t>(value)); }
    void F32(float value) { U32(std::bit_cast<std::uint32_t>(value)); }
    void Bool(bool value) { U8(value ? 1 : 0); }
    // Seven bits a byte, low first; the high bit says more follow.
    void VarUint(std::uint64_t value) {
        // 300 (0x12C) goes out as 0xAC 0x02, and 0 still takes one byte.
        while (value >= 0x80) {
            U8(static_cast<std::uint8_t>(value | 0x80));
            value >>= 7;
        }
        U8(static_cast<std::uint8_t>(value));
    }
    void String(std::string_view text) {
        // The prefix counts bytes, not characters, and no terminator follows, so text may hold
        // zero bytes.
        VarUint(text.size());
        _out.insert(_out.end(), text.begin(), text.end());
    }
    void Bytes(const std::uint8_t* data, std::size_t size) { _out.insert(_out.end(), data, data + size); }

private:
    void Unsigned(std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) _out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }

    std::vector<std::uint8_t>& _out;
};

}  // namespace ballpoint
