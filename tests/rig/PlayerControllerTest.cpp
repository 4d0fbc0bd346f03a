/*
 * Drives the player body through a simulated world and checks how the head, the capsule, gravity,
 * stick walking and the elevation bounds act on it. A test builds a RigWorld or a StandingRig,
 * sets the headset pose, the sticks or public fields, advances time with Step, and then compares
 * the root, head and capsule. Head following, gravity and walking all move the same root
 * transform, so a test switches off those that would blur its measurement. Tables of rows feed the
 * parameterized tests, and each row's name becomes part of the test's name.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterCapsule.h"
#include "input/ControllerBinding.h"
#include "rig/PlayerGravity.h"
#include "rig/SmoothLocomotion.h"
#include "rig/ZarvPlayerController.h"
#include "tests/rig/RigWorld.h"

namespace ballpoint {
namespace {

// Compares whole lines, so a longer line that merely contains the text is not counted.
int LinesSaying(const LogCapture& log, const std::string& text) {
    int count = 0;
    for (const LogLine& line : log.Lines()) count += line.text == text ? 1 : 0;
    return count;
}

// Settled on the floor, the walk switched off until a test wants it.
struct StandingRig : RigWorld {
    // The floor has to exist before the first step, because gravity is on by default and would
    // start a fall. The ten steps let the body come to rest before a test takes its first reading.
    StandingRig() {
        Floor();
        locomotion->SetEnabled(false);
        Step(10);
    }
    // Returns a copy, so a start position saved by a test stays put while the rig moves on.
    Vector3 Body() const { return root->GetTransform().Position(); }
};

TEST(PlayerController, StandsOnTheFloorWithTheHeadWhereTheHeadsetIs) {
    StandingRig rig;
    EXPECT_TRUE(rig.controller->IsGrounded());
    EXPECT_NEAR(rig.head->Position().y, RigWorld::HEAD_HEIGHT, 0.002f);
    // The capsule is shorter than the head height by 0.025 twice, and its centre lies 0.25 below
    // the root's origin. The ground distance test builds its own arithmetic on that same 0.25.
    EXPECT_NEAR(rig.capsule->Height(), RigWorld::HEAD_HEIGHT - 0.025f - 0.025f, 1e-5f);
    EXPECT_EQ(rig.capsule->Center(), (Vector3{0, -0.25f, 0}));
}

TEST(PlayerController, TheCapsuleFollowsTheHeadAndTheViewStays) {
    StandingRig rig;
    rig.gravity->GravityEnabled = false;  // its pull goes through the same moves
    int moves = 0;
    // Declared after the counter, so it is destroyed before the counter that its callback refers
    // to.
    Subscription moved = SmoothLocomotion::OnAfterMove.Subscribe([&] { ++moves; });
    rig.Step(5);
    EXPECT_EQ(moves, 0) << "a head that did not move horizontally moves nothing";

    const Vector3 body = rig.Body();
    rig.SetHead({0, RigWorld::HEAD_HEIGHT, 0.3f});
    rig.Step(2);
    // The root takes over the head's 0.3 m, and the camera offset has to give up the same amount.
    // Without that second half the head would end at 0.6 instead of 0.3.
    EXPECT_NEAR(rig.Body().z - body.z, 0.3f, 1e-3f);
    EXPECT_NEAR(rig.head->Position().z, 0.3f, 1e-3f) << "the view did not move a second time";
    EXPECT_GT(moves, 0);
}

TEST(PlayerController, AWallStopsTheCapsuleButNotTheView) {
    StandingRig rig;
    rig.Box("Wall", {0, 1.5f, 0.5f}, {4, 3, 0.2f});
    rig.SetHead({0, RigWorld::HEAD_HEIGHT, 0.6f});
    rig.Step(3);
    // The wall is 0.2 thick around z 0.5, so its near face is at 0.4. The capsule's axis must stay
    // another 0.2 short of that, with 0.01 of tolerance, although the head itself is inside the
    // wall at 0.6.
    EXPECT_LT(rig.Body().z, 0.4f - 0.2f + 0.01f);
    EXPECT_NEAR(rig.head->Position().z, 0.6f, 1e-3f);
}

TEST(PlayerController, TurnsTheCapsuleToTheHeadsHeadingWithoutTurningTheView) {
    StandingRig rig;
    // Pitch and heading are given together to show that only the 90 degrees of heading reach the
    // root. The 20 degrees of pitch stay with the head, whose forward x is then cos 20, about
    // 0.94.
    rig.SetHead({0, RigWorld::HEAD_HEIGHT, 0}, {20, 90, 0});
    rig.Step(2);
    EXPECT_NEAR(rig.root->GetTransform().EulerAngles().y, 90, 1e-3f);
    EXPECT_NEAR(rig.root->GetTransform().EulerAngles().x, 0, 1e-3f);
    const Vector3 forward = rig.head->Forward();
    EXPECT_NEAR(forward.x, std::cos(20 * Mathf::DEG2RAD), 1e-3f) << "the head still looks east";
}

TEST(PlayerController, WithoutTheHeadsetWornTheCapsuleIsAtLeastOneHighAndTheRigRaised) {
    RigWorld rig;
    rig.locomotion->SetEnabled(false);
    rig.gravity->GravityEnabled = false;
    rig.Xr().State().devices.front().Set(XRUsage::UserPresence, false);
    // A head at 0.5 would make a capsule shorter than 1, so the lower limit on the height is what
    // decides here.
    rig.SetHead({0, 0.5f, 0});
    rig.Step(3);
    EXPECT_FLOAT_EQ(rig.capsule->Height(), 1);
    // The 0.5 is half of the capsule height checked just above, and 1.65 is the raise, which makes
    // the expected offset 0.875.
    EXPECT_NEAR(rig.cameraRig->LocalPosition().y, -0.025f - 0.25f - 0.5f + 1.65f, 1e-5f);
}

struct GroundRow {
    const char* name;
    float gap;       // from the capsule's floor (skin included) down to the ground
    float distance;  // reported
    bool grounded;
    friend void PrintTo(const GroundRow& row, std::ostream* out) { *out << row.name; }
};

class GroundDistance : public ::testing::TestWithParam<GroundRow> {};

// Gravity, walking and head following are all off, so the gap set up here is still the same when
// the controller measures it.
TEST_P(GroundDistance, IsRoundedToAMillimetreHalvesToEven) {
    const GroundRow& row = GetParam();
    RigWorld rig;
    rig.locomotion->SetEnabled(false);
    rig.gravity->GravityEnabled = false;
    rig.controller->MoveCharacterWithCamera = false;
    rig.Step();
    // Bottom of the capsule is 0.25 + h/2 below its origin, then the skin.
    const float bottom = 1 - 0.25f - rig.capsule->Height() * 0.5f - rig.capsule->SkinWidth();
    // The box is 0.1 thick, so its centre goes 0.05 below the wanted surface. Its top then lies
    // exactly the row's gap under the capsule's skin.
    rig.Box("Ground", {0, bottom - row.gap - 0.05f, 0}, {4, 0.1f, 4});
    rig.Step();
    EXPECT_FLOAT_EQ(rig.controller->DistanceFromGround, row.distance);
    EXPECT_EQ(rig.controller->IsGrounded(), row.grounded);
}

// A gap of 0.49 mm rounds to 0 and counts as grounded, while 1.5 mm rounds to 2 mm and already
// does not. Ground 25 m down is out of reach and gives the NO_GROUND value instead of a distance.
INSTANTIATE_TEST_SUITE_P(Rows, GroundDistance,
                         ::testing::Values(GroundRow{"UnderHalfAMillimetre", 0.00049f, 0, true},
                                           GroundRow{"OneAndAHalfMillimetres", 0.0015f, 0.002f, false},
                                           GroundRow{"TenCentimetres", 0.1f, 0.1f, false},
                                           GroundRow{"NothingWithinTwentyMetres", 25, ZarvPlayerController::NO_GROUND, false}),
                         [](const ::testing::TestParamInfo<GroundRow>& row) { return std::string(row.param.name); });

struct RespawnRow {
    const char* name;
    float height;
    float minElevation, maxElevation;
    bool respawned;
    friend void PrintTo(const RespawnRow& row, std::ostream* out) { *out << row.name; }
};

class Respawn : public ::testing::TestWithParam<RespawnRow> {};

// Gravity is off so that a body left inside the bounds keeps the exact height it was put at.
TEST_P(Respawn, OutsideTheElevationRangeGoesBackToTheStart) {
    const RespawnRow& row = GetParam();
    RigWorld rig;
    rig.locomotion->SetEnabled(false);
    rig.gravity->GravityEnabled = false;
    rig.controller->MinElevation = row.minElevation;
    rig.controller->MaxElevation = row.maxElevation;
    rig.Step();
    // Read before the body is displaced, so the expected return point does not depend on the
    // respawn under test.
    const Vector3 start = rig.controller->InitialPosition();
    rig.root->GetTransform().SetPosition({2, row.height, 3});
    rig.Step();
    const std::string line = "Player out of bounds; Returning to initial position.";
    // Only the presence of the message is compared, not how often it was logged.
    EXPECT_EQ(LinesSaying(rig.World().Log(), line) > 0, row.respawned);
    const Vector3 expected = row.respawned ? start : Vector3{2, row.height, 3};
    // Floats near 6000 are about 0.0005 apart, so this tolerance accepts only an unchanged height
    // there. The rows use heights such as -6000.5 that a float holds exactly.
    EXPECT_NEAR((rig.root->GetTransform().Position() - expected).Magnitude(), 0, 1e-4f);
}

// The fourth row has the same height as the first but both bounds at zero, which means no check at
// all rather than a range of zero height.
INSTANTIATE_TEST_SUITE_P(Rows, Respawn,
                         ::testing::Values(RespawnRow{"BelowTheDefaultBound", -6000.5f, -6000, 6000, true},
                                           RespawnRow{"AboveTheDefaultBound", 6000.5f, -6000, 6000, true},
                                           RespawnRow{"InsideTheBounds", -5999, -6000, 6000, false},
                                           RespawnRow{"BothBoundsZeroSwitchTheCheckOff", -6000.5f, 0, 0, false},
                                           RespawnRow{"AnAuthoredFloorBound", -1.5f, -1, 50, true}),
                         [](const ::testing::TestParamInfo<RespawnRow>& row) { return std::string(row.param.name); });

struct WalkRow {
    const char* name;
    Vector2 stick;
    bool sprint;
    Vector3 metresPerSecond;
    friend void PrintTo(const WalkRow& row, std::ostream* out) { *out << row.name; }
};

class SmoothWalk : public ::testing::TestWithParam<WalkRow> {};

// The walk is switched on only after the rig has settled, and one step passes with the stick held
// before the start is read.
TEST_P(SmoothWalk, MovesAtTheSpeedFactorsOfTheStick) {
    const WalkRow& row = GetParam();
    StandingRig rig;
    // Rows without sprint also unbind the button, so they measure the plain speed alone.
    rig.locomotion->SprintInput = {row.sprint ? ControllerBinding::LeftThumbstick : ControllerBinding::None};
    rig.locomotion->SetEnabled(true);
    rig.SetLeftStick(row.stick);
    rig.SetLeftStickPressed(row.sprint);
    rig.Step();
    const Vector3 start = rig.Body();
    // 72 steps make one second, so the distance covered can be compared directly with metres per
    // second.
    rig.Step(72);
    const Vector3 moved = rig.Body() - start;
    EXPECT_NEAR(moved.x, row.metresPerSecond.x, 0.01f);
    EXPECT_NEAR(moved.z, row.metresPerSecond.z, 0.01f);
    EXPECT_NEAR(moved.y, 0, 0.005f);
}

// Forward and sideways have their own factors. Half a stick forward gives 0.5 * 1.25 = 0.625, or
// 0.5 * 1.5 = 0.75 when sprinting; a full stick sideways gives 1, or 1.25 when sprinting.
INSTANTIATE_TEST_SUITE_P(Rows, SmoothWalk,
                         ::testing::Values(WalkRow{"HalfForward", {0, 0.5f}, false, {0, 0, 0.625f}},
                                           WalkRow{"HalfForwardSprinting", {0, 0.5f}, true, {0, 0, 0.75f}},
                                           WalkRow{"Strafe", {-1, 0}, false, {-1, 0, 0}},
                                           WalkRow{"StrafeSprinting", {1, 0}, true, {1.25f, 0, 0}}),
                         [](const ::testing::TestParamInfo<WalkRow>& row) { return std::string(row.param.name); });

// The walk component stays disabled here, because the chosen axis can be asked for without moving
// the body.
TEST(SmoothWalk, TheLongerOfTwoAxesWinsAndTiesKeepTheFirst) {
    StandingRig rig;
    rig.locomotion->inputAxis = {InputAxis::LeftThumbStickAxis, InputAxis::RightThumbStickAxis};
    rig.SetLeftStick({0, 0.3f});
    rig.SetRightStick({0.8f, 0});
    rig.Step();
    EXPECT_EQ(rig.locomotion->GetMovementAxis(), (Vector2{0.8f, 0}));
    // Both sticks now have length 0.3, so the order of the inputAxis list decides and the left one
    // is kept.
    rig.SetRightStick({0.3f, 0});
    rig.Step();
    EXPECT_EQ(rig.locomotion->GetMovementAxis(), (Vector2{0, 0.3f}));
}

TEST(SmoothWalk, DisabledMovementStopsTheStickButNotTheMovesOfOthers) {
    StandingRig rig;
    // The component must be enabled here. Otherwise the body would stand still for that reason and
    // DisableMovement would go untested.
    rig.locomotion->SetEnabled(true);
    rig.locomotion->DisableMovement();
    rig.SetLeftStick({0, 1});
    const Vector3 start = rig.Body();
    rig.Step(10);
    EXPECT_NEAR((rig.Body() - start).Magnitude(), 0, 1e-3f);
    rig.SetHead({0.2f, RigWorld::HEAD_HEIGHT, 0});
    rig.Step(2);
    EXPECT_NEAR(rig.Body().x - start.x, 0.2f, 1e-3f) << "the head still carries the capsule";
}

// MoveCharacter is called directly and acts within the call, so no step is needed and the disabled
// walk component does not matter.
TEST(MoveCharacter, ANegligibleMoveMovesButRaisesNothing) {
    StandingRig rig;
    rig.gravity->GravityEnabled = false;
    int events = 0;
    Subscription before = SmoothLocomotion::OnBeforeMove.Subscribe([&] { ++events; });
    Subscription after = SmoothLocomotion::OnAfterMove.Subscribe([&] { ++events; });
    const Vector3 start = rig.Body();
    rig.locomotion->MoveCharacter({0.0004f, 0, 0});
    EXPECT_EQ(events, 0);
    EXPECT_NEAR(rig.Body().x - start.x, 0.0004f, 1e-5f);
    EXPECT_FLOAT_EQ(rig.locomotion->Magnitude, 0);
    rig.locomotion->MoveCharacter({0.3f, 0, 0.4f});
    // One event before and one after the second move. Its length is 0.5, from the sides 0.3 and
    // 0.4, and that is what Magnitude reports.
    EXPECT_EQ(events, 2);
    EXPECT_FLOAT_EQ(rig.locomotion->Magnitude, 0.5f);
}

TEST(Gravity, FallsFasterAndFasterUntilTheFloorAndTogglingRestoresTheFirstGravity) {
    RigWorld rig;
    rig.locomotion->SetEnabled(false);
    rig.Floor(-2);
    rig.Step(3);
    const float earlySpeed = rig.gravity->FallingSpeed();
    rig.Step(10);
    // The falling speed is negative on the way down, so falling faster means a smaller number.
    EXPECT_LT(rig.gravity->FallingSpeed(), earlySpeed);
    rig.StepSeconds(1.5);
    EXPECT_EQ(rig.gravity->FallingSpeed(), 0) << "reset on ground contact";
    EXPECT_NEAR(rig.head->Position().y, -2 + RigWorld::HEAD_HEIGHT, 0.005f);

    const Vector3 first = rig.gravity->Gravity;
    // A different value is assigned before toggling to show that switching back on restores the
    // gravity from the start, not the one set last.
    rig.gravity->Gravity = {0, -1, 0};
    rig.gravity->ToggleGravity(false);
    EXPECT_EQ(rig.gravity->Gravity, Vector3::Zero());
    rig.gravity->ToggleGravity(true);
    EXPECT_EQ(rig.gravity->Gravity, first);
}

}  // namespace
}  // namespace ballpoint
