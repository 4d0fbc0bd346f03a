/*
 * Checks how a JoystickControl turns its transform's tilt into angles, percentages and a vector,
 * and how the stick moves when free and when held. The lone-stick tests set a pose by hand, step
 * the world and read both the public fields and what the listeners collected. The others take a
 * complete stick in a GrabWorld, where a hand is placed at the lever for one step, grips, and only
 * then moves. Readings are refreshed by stepping, so a pose set on the transform shows in them
 * after the next step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/RigidBody.h"
#include "interaction/Grabbable.h"
#include "interaction/Grabber.h"
#include "interaction/JoystickControl.h"
#include "tests/interaction/ControlBuilders.h"
#include "tests/interaction/GrabWorld.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

// A stick on its own, its events counted: every frame raises both, held or not.
struct LoneStick {
    LoneStick() {
        SceneObject& pivot = world.Spawn("Pivot");
        joystick = &world.Spawn("Stick", &pivot.GetTransform()).AddComponent<JoystickControl>();
        // Both listeners capture this, so a LoneStick has to stay where it was built: a copy would
        // leave them writing into the first one's vectors.
        joystick->onJoystickChange.AddListener([this](float x, float y) { percentages.push_back({x, y}); });
        joystick->onJoystickVectorChange.AddListener([this](Vector2 vector) { vectors.push_back(vector); });
    }
    TestWorld world;
    JoystickControl* joystick = nullptr;
    std::vector<Vector2> percentages;
    std::vector<Vector2> vectors;
};

// The axes cross over between input and output: angleX drives percentageY and vector.y, while
// angleY drives percentageX and vector.x.
struct TiltRow {
    const char* name;
    Vector3 euler;  // the stick's local Euler angles
    float deadZone;
    float angleX, angleY;
    float percentageX, percentageY;
    Vector2 vector;
    Vector3 eulerAfter;  // pulled back within ±45° in the same frame
};

class JoystickTilts : public testing::TestWithParam<TiltRow> {};

// The reading is taken from the tilt as it was set, before the stick is pulled back to its limit.
// That is why a percentage may leave 0..100 although the rotation afterwards is within ±45°.
TEST_P(JoystickTilts, ReadsWholeDegreesAndReportsPercentagesAndAVector) {
    const TiltRow& row = GetParam();
    LoneStick t;
    t.joystick->DeadZone = row.deadZone;
    t.joystick->GetTransform().SetLocalEulerAngles(row.euler);
    t.world.Step();
    EXPECT_EQ(t.joystick->angleX, row.angleX);
    EXPECT_EQ(t.joystick->angleY, row.angleY);
    EXPECT_NEAR(t.joystick->LeverPercentageX, row.percentageX, 0.001f);
    EXPECT_NEAR(t.joystick->LeverPercentageY, row.percentageY, 0.001f);
    EXPECT_NEAR(t.joystick->LeverVector.x, row.vector.x, 0.00001f);
    EXPECT_NEAR(t.joystick->LeverVector.y, row.vector.y, 0.00001f);
    // One step must raise each event exactly once; the assertion also guards the index 0 below.
    ASSERT_EQ(t.percentages.size(), 1u);
    EXPECT_EQ(t.percentages[0], (Vector2{t.joystick->LeverPercentageX, t.joystick->LeverPercentageY}));
    ASSERT_EQ(t.vectors.size(), 1u);
    EXPECT_EQ(t.vectors[0], t.joystick->LeverVector);
    // Rotations are compared instead of Euler angles, since 359.5° and −0.5° are the same pose
    // with different numbers.
    EXPECT_LT(Quaternion::Angle(t.joystick->GetTransform().LocalRotation(), Quaternion::Euler(row.eulerAfter)), 0.01f);
}

constexpr float NO_DEAD_ZONE = 0;
// One degree is 1/45 = 0.0222 of the vector's range, so with this dead zone even the smallest
// non-zero reading gets through.
constexpr float DEFAULT_DEAD_ZONE = 0.001f;

// Degrees are rounded down after mapping to a signed angle: 22.7 reads 22, 359.5 is −0.5 and reads
// −1, 309.5 is −50.5 and reads −51. A percentage is (angle + 45) / 90 × 100, unclamped, so 22
// gives 74.4444 and −51 gives −6.66667. The vector is angle / 45 clamped to ±1, so 22 gives
// 0.488889 and 50 gives 1. The dead zone acts on the vector alone: with 0.05, one degree (0.0222)
// becomes 0 while its percentage stays 51.1111.
INSTANTIATE_TEST_SUITE_P(
    Tilts, JoystickTilts,
    testing::Values(
        TiltRow{"Centre", {0, 0, 0}, DEFAULT_DEAD_ZONE, 0, 0, 50, 50, {0, 0}, {0, 0, 0}},
        TiltRow{"TurnedAboutUp", {0, 22.7f, 0}, DEFAULT_DEAD_ZONE, 0, 22, 74.4444f, 50, {0.488889f, 0}, {0, 22.7f, 0}},
        TiltRow{"TiltedBackABit", {359.5f, 0, 0}, DEFAULT_DEAD_ZONE, -1, 0, 50, 48.8889f, {0, -0.0222222f}, {359.5f, 0, 0}},
        TiltRow{"PastTheTopOfX", {50.5f, 0, 0}, DEFAULT_DEAD_ZONE, 50, 0, 50, 105.556f, {0, 1}, {45, 0, 0}},
        TiltRow{"PastTheBottomOfY", {0, 309.5f, 0}, DEFAULT_DEAD_ZONE, 0, -51, -6.66667f, 50, {-1, 0}, {0, -45, 0}},
        TiltRow{"PastBoth", {-60, 60, 0}, DEFAULT_DEAD_ZONE, -60, 60, 116.667f, -16.6667f, {1, -1}, {-45, 45, 0}},
        TiltRow{"OneDegreeOutsideAWideDeadZone", {1.5f, 0, 0}, 0.05f, 1, 0, 50, 51.1111f, {0, 0}, {1.5f, 0, 0}},
        TiltRow{"OneDegreeWithoutADeadZone", {1.5f, 0, 0}, NO_DEAD_ZONE, 1, 0, 50, 51.1111f, {0, 0.0222222f},
                {1.5f, 0, 0}}),
    RowName{});

TEST(JoystickControlTest, TheStickOnlyTiltsAboutItsPivot) {
    LoneStick t;
    Transform& stick = t.joystick->GetTransform();
    // A shift and a roll that the joystick has to undo, next to two tilts within the limit that it
    // has to keep.
    stick.SetLocalPosition({0.01f, 0.02f, -0.03f});
    stick.SetLocalEulerAngles({10, 20, 30});
    t.world.Step();
    EXPECT_EQ(stick.LocalPosition(), Vector3::Zero());
    EXPECT_LT(Quaternion::Angle(stick.LocalRotation(), Quaternion::Euler(10, 20, 0)), 0.01f) << "no roll";
    // Nothing moves in these two frames, yet they add two reports to the first frame's one.
    t.world.Step(2);
    EXPECT_EQ(t.percentages.size(), 3u) << "both events every frame, changed or not";
    EXPECT_EQ(t.vectors.size(), 3u);
}

struct SpringRow {
    const char* name;
    bool kinematicWhileInactive;
    bool springsBack;
};

class JoystickLetGo : public testing::TestWithParam<SpringRow> {};

// A tilted stick nobody holds: with a kinematic body it returns to the centre; a body left to the
// physics (here without joints or gravity) stays as it is.
TEST_P(JoystickLetGo, SpringsBackToTheCentreOnlyWhenKinematic) {
    const SpringRow& row = GetParam();
    GrabWorld w;
    Stick stick = SpawnStick({0, 1, 0});
    stick.joystick->KinematicWhileInactive = row.kinematicWhileInactive;
    // The flag and the body are set alike, so the body starts in the state the joystick is
    // expected to keep for a stick nobody holds.
    stick.joystick->GetComponent<RigidBody>()->SetKinematic(row.kinematicWhileInactive);
    Transform& transform = stick.joystick->GetTransform();
    transform.SetLocalEulerAngles({30, 0, 0});
    w.Step();
    EXPECT_EQ(stick.joystick->GetComponent<RigidBody>()->IsKinematic(), row.kinematicWhileInactive);
    // Taken after a single step, to tell a gradual return from a jump to the centre.
    const float first = Quaternion::Angle(transform.LocalRotation(), Quaternion::Identity());
    w.StepSeconds(1.0);
    const float later = Quaternion::Angle(transform.LocalRotation(), Quaternion::Identity());
    if (row.springsBack) {
        EXPECT_LT(first, 30.0f) << "the first step moves it";
        EXPECT_GT(first, 15.0f) << "but only part of the way";
        EXPECT_LT(later, 0.5f);
        // Exact equality is possible because the vector comes from whole degrees: a remainder
        // between 0° and 1° rounds down to 0.
        EXPECT_EQ(stick.joystick->LeverVector, Vector2::Zero());
    } else {
        EXPECT_NEAR(later, 30, 0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Bodies, JoystickLetGo,
                         testing::Values(SpringRow{"Kinematic", true, true}, SpringRow{"Dynamic", false, false}),
                         RowName{});

// The angle between the stick's forward axis and the way from its pivot to the hand.
float AngleToHand(const Stick& stick, const Grabber& hand) {
    const Transform& transform = stick.joystick->GetTransform();
    const Vector3 toHand = (hand.GetTransform().Position() - transform.Position()).Normalized();
    // Rounding can lift the dot product of two unit vectors just above 1, where acos gives NaN,
    // hence the fmin. The factor is 180/π, radians to degrees.
    return std::acos(std::fmin(1.0f, Vector3::Dot(transform.Forward(), toHand))) * 57.29578f;
}

// Only the direction of the lean is expected, not its size, because that depends on the lever's
// length as well as on the hand's move.
struct FollowRow {
    const char* name;
    Vector3 handMove;  // from the lever's top, in world axes
    bool smooth;
    Vector2 sign;      // of the vector it then reports
};

class JoystickHeld : public testing::TestWithParam<FollowRow> {};

// The hand closes on the lever's top and moves: the stick points at the hand, at once or smoothly.
// The pivot is turned as on the table (forward up, up towards −z), so leaning towards world +x
// gives a positive x and towards world +z a positive y.
TEST_P(JoystickHeld, PointsAtTheHandAndReportsTheLean) {
    const FollowRow& row = GetParam();
    GrabWorld w;
    Stick stick = SpawnStick({0, 1, 0});
    stick.joystick->UseSmoothLook = row.smooth;
    Grabber& hand = w.Hand(ControllerHand::Right, stick.Top(), 0.05f);
    // The hand rests at the lever for a step before it grips, so that the touch is known by the
    // time the grip closes.
    w.Step();
    w.Grip(ControllerHand::Right, 1);
    w.Step();
    ASSERT_TRUE(stick.grabbable->BeingHeld);
    w.Step();
    EXPECT_FALSE(stick.joystick->GetComponent<RigidBody>()->IsKinematic()) << "held, the body is left to the physics";

    hand.GetTransform().SetPosition(stick.Top() + row.handMove);
    // Measured after the hand has moved but before the stick has had a step to react, so it is the
    // whole gap to be closed.
    const float before = AngleToHand(stick, hand);
    w.Step();
    const float afterOneStep = AngleToHand(stick, hand);
    if (row.smooth) {
        EXPECT_GT(afterOneStep, 0.5f * before) << "a step goes part of the way";
        EXPECT_LT(afterOneStep, 0.9f * before);
    } else {
        EXPECT_LT(afterOneStep, 0.5f) << "at once";
    }
    w.StepSeconds(1.0);
    EXPECT_LT(AngleToHand(stick, hand), 1.0f);
    const Vector2 vector = stick.joystick->LeverVector;
    // Readings within ±0.05 count as no lean. In steps of 1/45 that lets two degrees (0.044) pass
    // as 0, while three (0.067) count as a lean.
    EXPECT_EQ(vector.x > 0.05f ? 1.0f : vector.x < -0.05f ? -1.0f : 0.0f, row.sign.x) << vector.x;
    EXPECT_EQ(vector.y > 0.05f ? 1.0f : vector.y < -0.05f ? -1.0f : 0.0f, row.sign.y) << vector.y;

    // Let go, it springs back to the centre.
    w.Grip(ControllerHand::Right, 0);
    w.StepSeconds(1.0);
    EXPECT_FALSE(stick.grabbable->BeingHeld);
    // The body is kinematic again, the state in which an unheld stick returns to the centre.
    EXPECT_TRUE(stick.joystick->GetComponent<RigidBody>()->IsKinematic());
    EXPECT_EQ(stick.joystick->LeverVector, Vector2::Zero());
}

INSTANTIATE_TEST_SUITE_P(
    Leans, JoystickHeld,
    testing::Values(FollowRow{"AwayAlongZ", {0, 0, 0.03f}, true, {0, 1}},
                    FollowRow{"TowardsTheRight", {0.03f, 0, 0}, true, {1, 0}},
                    FollowRow{"BackAndLeft", {-0.03f, 0, -0.03f}, true, {-1, -1}},
                    FollowRow{"AwayAtOnce", {0, 0, 0.03f}, false, {0, 1}}),
    RowName{});

// Far past the limit, the hand pulls the stick to 45°, and every frame it is put back there.
TEST(JoystickHeldTest, AHandFarOffHoldsTheStickAtItsLimit) {
    GrabWorld w;
    Stick stick = SpawnStick({0, 1, 0});
    Grabber& hand = w.Hand(ControllerHand::Right, stick.Top(), 0.05f);
    w.Step();
    w.Grip(ControllerHand::Right, 1);
    w.Step();
    // This puts the hand 0.13 m from the lever's top, well beyond the 0.05 it was given for
    // grabbing; the grab has to survive that.
    hand.GetTransform().SetPosition(stick.Top() + Vector3{0, -0.05f, 0.12f});
    w.StepSeconds(1.0);
    ASSERT_TRUE(stick.grabbable->BeingHeld);
    // The vector reaches exactly 1 only from a reading of 45° or more; 44° would give 0.978.
    EXPECT_EQ(stick.joystick->LeverVector.y, 1);
    EXPECT_NEAR(stick.joystick->LeverVector.x, 0, 0.05f);
    const Vector3 euler = stick.joystick->GetTransform().LocalEulerAngles();
    // The allowance of 2° leaves room for a small overshoot, but not for a stick that follows the
    // hand freely.
    EXPECT_LT(euler.x, 47.0f) << "pulled towards the hand, put back at 45°";
}

}  // namespace
}  // namespace ballpoint
