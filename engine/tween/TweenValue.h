#pragma once

#include <concepts>
#include <functional>
#include <type_traits>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace ballpoint {

// The value kinds a tween can move.
template <typename T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, int> || std::same_as<T, Vector3> ||
                     std::same_as<T, Color>;

// The value kind a getter yields; it, not the end value's literal type, picks the tween kind.
template <typename Getter>
using TweenValueOf = std::remove_cvref_t<std::invoke_result_t<Getter&>>;

// A getter and setter pair that a tween can drive.
template <typename Getter, typename Setter>
concept TweenAccessors = std::invocable<Getter&> && TweenValue<TweenValueOf<Getter>> &&
                         std::invocable<Setter&, TweenValueOf<Getter>>;

// The value between start and end at eased progress; progress may leave 0..1 (Back eases).
float Interpolate(float start, float end, float eased);
// Whole-number steps: start + round((end - start) * eased), ties to even, kept inside int's range.
int Interpolate(int start, int end, float eased);
Vector3 Interpolate(Vector3 start, Vector3 end, float eased);
Color Interpolate(Color start, Color end, float eased);

}  // namespace ballpoint
