/*
 * Checks how right-stick deflection turns the player's root, in steps for snap turning and by
 * elapsed time for smooth turning. Tests set a stick value, step the world and read the root's
 * heading, while subscriptions count the rotation events that snap turns raise and smooth turns do
 * not. The snap rows depend on the order of their stick values, because a turn stays locked until
 * the stick has come back inside the threshold or crossed to the other side.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "rig/PlayerRotation.h"
#include "tests/rig/RigWorld.h"

namespace ballpoint {
namespace {

// Euler angles may come back as 315 for a turn of -45, so callers that expect a turn compare
// through DeltaAngle.
float Heading(const RigWorld& rig) { return rig.root->GetTransform().EulerAngles().y; }

struct SnapRow {
    const char* name;
    std::vector<float> sticks;  // right stick x, one frame each
    float heading;              // after the last frame
    int turns;                  // snap-turn events
    friend void PrintTo(const SnapRow& row, std::ostream* out) { *out << row.name; }
};

class SnapTurn : public ::testing::TestWithParam<SnapRow> {};

TEST_P(SnapTurn, TurnsOncePerFlickPastOneTenth) {
    const SnapRow& row = GetParam();
    RigWorld rig;
    rig.Step();
    int before = 0, after = 0;
    // Starts at a value no row expects, so the later comparison with 0 fails if the callback never
    // ran.
    float headingBefore = -1;
    Subscription b = PlayerRotation::OnBeforeRotate.Subscribe([&] {
        ++before;
        headingBefore = Heading(rig);
    });
    Subscription a = PlayerRotation::OnAfterRotate.Subscribe([&] { ++after; });
    for (float x : row.sticks) {
        rig.SetRightStick({x, 0});
        rig.Step();
    }
    EXPECT_NEAR(Mathf::DeltaAngle(Heading(rig), row.heading), 0, 1e-3f);
    EXPECT_EQ(before, row.turns);
    EXPECT_EQ(after, row.turns);
    // With two turns the last callback sees the heading left by the first one, so only single-turn
    // rows can expect 0 here.
    if (row.turns == 1) {
        EXPECT_NEAR(headingBefore, 0, 1e-3f) << "raised before the turn";
    }
}

// The threshold itself counts as deflected: -0.1 turns, and easing back to 0.1 does not unlock
// another turn, while 0.05 does. Going from 0.5 straight to -0.5 turns by 45 and back again, which
// ends at 0 after two events.
INSTANTIATE_TEST_SUITE_P(
    Rows, SnapTurn,
    ::testing::Values(SnapRow{"HeldRightTurnsOnce", {0.9f, 0.9f, 0.9f, 0.9f}, 45, 1},
                      SnapRow{"BackInsideThenAgainTurnsAgain", {0.9f, 0.05f, 0.9f}, 90, 2},
                      SnapRow{"EasedBackNotInsideDoesNot", {0.9f, 0.1f, 0.9f}, 45, 1},
                      SnapRow{"StraightToTheOtherSideTurnsBackAtOnce", {0.5f, -0.5f}, 0, 2},
                      SnapRow{"LeftTurnsMinus45", {-0.1f}, -45, 1},
                      SnapRow{"JustUnderTheThresholdDoesNothing", {0.099f, -0.099f}, 0, 0}),
    [](const ::testing::TestParamInfo<SnapRow>& row) { return std::string(row.param.name); });

TEST(SnapTurn, NothingWithoutInputAllowed) {
    RigWorld rig;
    rig.rotation->AllowInput = false;
    rig.SetRightStick({1, 0});
    rig.Step(3);
    EXPECT_NEAR(Heading(rig), 0, 1e-3f);
}

// Steps last 0.05 s in this rig, so the wait of 0.15 s is three of them and ends clearly past the
// tenth of a second.
TEST(SnapTurn, RecentlyTurnedForATenthOfASecond) {
    RigWorld rig(0.05f);
    rig.Step(4);
    rig.rotation->DoSnapRotation(1);
    EXPECT_TRUE(rig.rotation->RecentlySnapTurned());
    rig.StepSeconds(0.15);
    EXPECT_FALSE(rig.rotation->RecentlySnapTurned());
}

struct SmoothRow {
    const char* name;
    float deflection;
    float seconds;
    float heading;
    friend void PrintTo(const SmoothRow& row, std::ostream* out) { *out << row.name; }
};

class SmoothTurn : public ::testing::TestWithParam<SmoothRow> {};

TEST_P(SmoothTurn, TurnsAtFortyDegreesASecondAtFullDeflection) {
    const SmoothRow& row = GetParam();
    RigWorld rig(0.05f);
    rig.rotation->RotationType = RotationMechanic::Smooth;
    int events = 0;
    Subscription a = PlayerRotation::OnAfterRotate.Subscribe([&] { ++events; });
    rig.Step();
    rig.SetRightStick({row.deflection, 0});
    // The cast cuts off decimals, so adding 0.5 first rounds to the nearest step count. Half a
    // second becomes 10 steps even if the division comes out slightly under 10.
    rig.Step(static_cast<int>(row.seconds / 0.05f + 0.5f));
    EXPECT_NEAR(Mathf::DeltaAngle(Heading(rig), row.heading), 0, 0.01f);
    EXPECT_EQ(events, 0) << "smooth turns raise nothing";
}

// Deflection scales the rate: 40 * 1 * 0.5 s = 20 degrees, and 40 * -0.5 * 1 s = -20. A deflection
// of 0.05 is below the minimum and is dropped rather than turned slowly.
INSTANTIATE_TEST_SUITE_P(Rows, SmoothTurn,
                         ::testing::Values(SmoothRow{"FullRightHalfASecond", 1, 0.5f, 20},
                                           SmoothRow{"HalfLeftOneSecond", -0.5f, 1, -20},
                                           SmoothRow{"UnderTheMinimumDoesNothing", 0.05f, 1, 0}),
                         [](const ::testing::TestParamInfo<SmoothRow>& row) { return std::string(row.param.name); });

// Of several inputs, the greatest by signed value wins, not the largest deflection.
TEST(TurnInput, TheGreatestSignedValueWins) {
    RigWorld rig;
    rig.rotation->inputAxis = {InputAxis::LeftThumbStickAxis, InputAxis::RightThumbStickAxis};
    rig.SetLeftStick({-0.8f, 0});
    rig.SetRightStick({-0.2f, 0});
    // Keeps the held sticks from turning the rig; GetAxisInput still reports what they say.
    rig.rotation->AllowInput = false;
    rig.Step();
    EXPECT_FLOAT_EQ(rig.rotation->GetAxisInput(), -0.2f);
    // Zero is greater than -0.8, so a plain maximum would pick it. A centred stick is skipped
    // instead, and the left one is chosen.
    rig.SetRightStick({0, 0});
    rig.Step();
    EXPECT_FLOAT_EQ(rig.rotation->GetAxisInput(), -0.8f) << "a zero never replaces a choice";
}

}  // namespace
}  // namespace ballpoint
