#pragma once

namespace ballpoint {

// The shape of a tween's progress over its duration. New tweens use OutQuad.
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InSine, OutSine, InOutSine, OutBack, InBack };

inline constexpr Ease DEFAULT_EASE = Ease::OutQuad;

// Eased progress for t in 0..1 (t outside is clamped). Exactly 0 at 0 and 1 at 1; the Back eases
// overshoot in between, so results may leave 0..1.
float Evaluate(Ease ease, float t);

}  // namespace ballpoint
