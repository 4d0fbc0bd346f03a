#pragma once

#include <cstdint>

namespace ballpoint {

// The grab vocabulary. The numbers are stored in authored content and never change.

enum class GrabButton : std::int32_t { Grip = 0, Trigger = 1, Inherit = 2 };

enum class HoldType : std::int32_t { HoldDown = 0, Toggle = 1, Inherit = 2 };

// Snap: the nearest grab point jumps into the hand. Precise: held where it was touched.
enum class GrabType : std::int32_t { Snap = 0, Precise = 1 };

// How a held object follows the hand.
enum class GrabPhysics : std::int32_t { None = 2, PhysicsJoint = 0, FixedJoint = 3, Velocity = 4, Kinematic = 1 };

// What a second hand does to an object that is already held.
enum class OtherGrabBehavior : std::int32_t { None = 0, SwapHands = 1, DualGrab = 2 };

enum class TwoHandedPositionType : std::int32_t { Lerp = 0, None = 1 };

enum class TwoHandedRotationType : std::int32_t { Lerp = 0, Slerp = 1, LookAtSecondary = 2, None = 3 };

// What happens to the second hand when the primary hand lets go.
enum class TwoHandedDropMechanic : std::int32_t { Drop = 0, Transfer = 1, None = 2 };

enum class TwoHandedLookDirection : std::int32_t { Horizontal = 0, Vertical = 1 };

// The hand pose shown while holding; the hand animator knows them by number.
enum class HandPoseId : std::int32_t { Default = 0, Generic = 1, PingPongBall = 2, Controller = 3, Rock = 4, PistolGrip = 50 };

}  // namespace ballpoint
