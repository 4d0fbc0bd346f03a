#pragma once

#include <functional>
#include <utility>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenValue.h"

namespace ballpoint {

// A tween over a getter and setter of one value kind. The setter is called on every update,
// and with exactly the end value on the last one.
template <TweenValue T>
class ValueTween final : public Tween {
public:
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration)
        : Tween(duration), _getter(std::move(getter)), _setter(std::move(setter)), _end(endValue) {}

private:
    void CaptureStart() override { _start = _getter(); }
    void ApplyProgress(float eased) override { _setter(Interpolate(_start, _end, eased)); }
    void ApplyEndpoint(bool atEnd) override { _setter(atEnd ? _end : _start); }

    std::function<T()> _getter;
    std::function<void(T)> _setter;
    T _start{};
    T _end;
};

}  // namespace ballpoint
