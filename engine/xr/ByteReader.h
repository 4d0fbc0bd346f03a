/*
 * Decodes numbers, strings and raw bytes from a borrowed span, moving one position forward.
 * Fixed-width values are built in Unsigned, lowest byte first, and the other reads check the same
 * failure flag. That flag is never cleared, so after one bad read the later ones fail too.
 */
#pragma once

#include <bit>
#include <cstdint>
#include <span>
#include <string>

namespace ballpoint {

// Reads what ByteWriter wrote. Reading past the end sets Failed() and yields zeros, so a decoder
// can read a whole record and check once.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

    bool Failed() const { return _failed; }
    std::size_t Position() const { return _position; }
    std::size_t Remaining() const { return _failed ? 0 : _bytes.size() - _position; }
    // Also true after a failure, since Remaining is then 0; check Failed() to tell a full read
    // from a broken one.
    bool AtEnd() const { return Remaining() == 0; }

    std::uint8_t U8() { return static_cast<std::uint8_t>(Unsigned(1)); }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Unsigned(2)); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Unsigned(4)); }
    std::uint64_t U64() { return Unsigned(8); }
    std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
    float F32() { return std::bit_cast<float>(U32()); }
    bool Bool() {
        const std::uint8_t value = U8();
        if (value > 1) _failed = true;
        return value == 1;
    }
    // Seven bits per byte, lowest group first, with the high bit set while more follow: 0xAC 0x02
    // gives 44 + (2 << 7) = 300. A tenth byte that still asks for more is a failure.
    std::uint64_t VarUint() {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t byte = U8();
            // A failed U8 yields 0, which would otherwise pass for a last byte and return a
            // partial value.
            if (_failed) return 0;
            value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
            if ((byte & 0x80) == 0) return value;
        }
        _failed = true;
        return 0;
    }
    std::string String(std::size_t maximumLength) {
        const std::uint64_t length = VarUint();
        // The length is checked before the string is built, so a corrupt one cannot cause a huge
        // allocation.
        if (_failed || length > maximumLength || length > Remaining()) {
            _failed = true;
            return {};
        }
        std::string text(reinterpret_cast<const char*>(_bytes.data() + _position), length);
        _position += length;
        return text;
    }
    std::span<const std::uint8_t> Bytes(std::size_t size) {
        if (_failed || size > Remaining()) {
            _failed = true;
            return {};
        }
        // The view points into the caller's buffer and is valid only as long as that is.
        auto view = _bytes.subspan(_position, size);
        _position += size;
        return view;
    }
    void Fail() { _failed = true; }

private:
    std::uint64_t Unsigned(int bytes) {
        if (_failed || Remaining() < static_cast<std::size_t>(bytes)) {
            _failed = true;
            return 0;
        }
        std::uint64_t value = 0;
        // The bytes 0x34 0x12 give 0x1234, whatever the machine's own byte order.
        for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint64_t>(_bytes[_position + i]) << (8 * i);
        _position += bytes;
        return value;
    }

    std::span<const std::uint8_t> _bytes;
    std::size_t _position = 0;
    bool _failed = false;
};

}  // namespace ballpoint
