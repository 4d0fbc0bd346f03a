#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace ballpoint {

// The error side of a fallible data operation: one readable message that names what failed.
struct Error {
    std::string message;
};

// A value or an Error, for fallible data work (content, settings, replays).
// Run-time API edges do not use this; they log and return a safe value.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : _value(std::move(value)) {}
    Result(Error error) : _error(std::move(error.message)) {}

    bool Ok() const { return _value.has_value(); }
    explicit operator bool() const { return Ok(); }

    T& Value() & { assert(Ok()); return *_value; }
    const T& Value() const& { assert(Ok()); return *_value; }
    T&& Value() && { assert(Ok()); return std::move(*_value); }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }

    const std::string& ErrorMessage() const { assert(!Ok()); return _error; }

private:
    std::optional<T> _value;
    std::string _error;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : _failed(true), _error(std::move(error.message)) {}

    bool Ok() const { return !_failed; }
    explicit operator bool() const { return Ok(); }
    const std::string& ErrorMessage() const { assert(_failed); return _error; }

private:
    bool _failed = false;
    std::string _error;
};

}  // namespace ballpoint
