#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "interaction/Grabbable.h"
#include "interaction/Grabber.h"
#include "interaction/Slider.h"
#include "tests/interaction/ControlBuilders.h"
#include "tests/interaction/GrabWorld.h"

namespace ballpoint {
namespace {

constexpr float LIMIT = 0.06f;
const Vector3 TRACK{0, 1, 0};
// Just above the knob, within the hand's reach.
const Vector3 HAND_START{0, 1.01f, 0};

struct KnobRow {
    const char* name;
    GrabPhysics physics;
};

class HeldKnob : public testing::TestWithParam<KnobRow> {};

// The hand closes on a knob, wanders off the track's line and turns while it slides; the knob only
// slides. Pulled past either end, the knob goes to that end, and the value with it.
TEST_P(HeldKnob, FollowsTheHandAlongItsTrackAndStopsAtTheEnds) {
    GrabWorld w;
    SliderKnob knob = SpawnSliderKnob(TRACK, LIMIT, 0);
    knob.grabbable->GrabPhysics = GetParam().physics;
    Grabber& hand = w.Hand(ControllerHand::Right, HAND_START, 0.05f);
    w.Step();
    w.Grip(ControllerHand::Right, 1);
    w.Step();
    ASSERT_TRUE(knob.grabbable->BeingHeld);
    Transform& knobTransform = knob.slider->GetTransform();

    for (int i = 1; i <= 36; ++i) {
        const float t = static_cast<float>(i) / 36.0f;
        hand.GetTransform().SetPosition(HAND_START + Vector3{0.04f, 0.02f, 0.01f} * t);
        hand.GetTransform().SetRotation(Quaternion::Euler(0, 30 * t, 0));
        w.Step();
    }
    w.StepSeconds(0.5);
    EXPECT_NEAR(knobTransform.LocalPosition().x, 0.04f, 0.002f) << "along the track, as far as the hand went";
    EXPECT_NEAR(knobTransform.LocalPosition().y, 0, 0.002f);
    EXPECT_NEAR(knobTransform.LocalPosition().z, 0, 0.002f);
    EXPECT_LT(Quaternion::Angle(knobTransform.LocalRotation(), Quaternion::Identity()), 1.0f) << "it does not turn";
    EXPECT_NEAR(knob.slider->SlidePercentage(), 83, 1);

    struct End {
        float handX;
        float knobX;
        float percentage;
    };
    for (const End& end : {End{0.2f, LIMIT, 100}, End{-0.2f, -LIMIT, 0}}) {
        SCOPED_TRACE(end.handX);
        hand.GetTransform().SetPosition({end.handX, 1.01f, 0});
        w.StepSeconds(1.0);
        ASSERT_TRUE(knob.grabbable->BeingHeld);
        EXPECT_NEAR(knobTransform.LocalPosition().x, end.knobX, 0.0002f);
        EXPECT_EQ(knob.slider->SlidePercentage(), end.percentage);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, HeldKnob,
                         testing::Values(KnobRow{"Velocity", GrabPhysics::Velocity},
                                         KnobRow{"PhysicsJoint", GrabPhysics::PhysicsJoint},
                                         KnobRow{"FixedJoint", GrabPhysics::FixedJoint}),
                         RowName{});

// The grip opens while the hand still slides the knob slowly along: it is not thrown and soon rests.
TEST(HeldKnobTest, LetGoItComesToRestWhereTheHandLeftIt) {
    GrabWorld w;
    SliderKnob knob = SpawnSliderKnob(TRACK, LIMIT, 0);
    Grabber& hand = w.Hand(ControllerHand::Right, HAND_START, 0.05f);
    w.Step();
    w.Grip(ControllerHand::Right, 1);
    w.Step();
    for (int i = 1; i <= 36; ++i) {
        hand.GetTransform().SetPosition(HAND_START + Vector3{0.0007f * static_cast<float>(i), 0, 0});
        w.Step();
    }
    const float before = knob.slider->GetTransform().LocalPosition().x;
    w.Grip(ControllerHand::Right, 0);
    w.Step();
    ASSERT_FALSE(knob.grabbable->BeingHeld);
    w.StepSeconds(1.0);
    EXPECT_NEAR(knob.slider->GetTransform().LocalPosition().x, before, 0.004f);
}

}  // namespace
}  // namespace ballpoint
