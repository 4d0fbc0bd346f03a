#pragma once

#include <cassert>
#include <utility>
#include <variant>

#include "engine/services/ServicesError.h"

namespace ballpoint {

// What a request answers: data or an error, never both. Delivered on the main thread by the
// services module's message pump.
template <class T>
class ServicesAnswer {
public:
    ServicesAnswer(T value) : _content(std::in_place_index<0>, std::move(value)) {}
    ServicesAnswer(ServicesError error) : _content(std::in_place_index<1>, std::move(error)) {}

    bool IsError() const { return _content.index() == 1; }
    const ServicesError& GetError() const {
        assert(IsError());
        return std::get<1>(_content);
    }
    const T& Value() const {
        assert(!IsError());
        return std::get<0>(_content);
    }

private:
    std::variant<T, ServicesError> _content;
};

// The data of answers that carry none (initialisation).
struct ServicesDone {};

}  // namespace ballpoint
