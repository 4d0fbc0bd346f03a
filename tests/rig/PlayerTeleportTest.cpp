/*
 * Follows a teleport from aiming to arrival: the stick starts the aim, the path is tested against
 * the surface it meets, and letting go starts a fade, a delay and then the move. TeleportRig wraps
 * this as Aim and Release, which must come in that order because the landing is the one found
 * while aiming. Tests read the validity flag, line and marker during the aim, and the root,
 * capsule and fader afterwards. The surfaces placed by the tests are centred on one landing point,
 * so a change to the hand pose or the throw would move the path off them.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/LineRenderer.h"
#include "engine/physics/RigidBody.h"
#include "interaction/Grabbable.h"
#include "rig/InvalidTeleportArea.h"
#include "rig/PlayerGravity.h"
#include "rig/PlayerTeleport.h"
#include "rig/ScreenFader.h"
#include "rig/SmoothLocomotion.h"
#include "rig/TeleportDestination.h"
#include "rig/ZarvPlayerController.h"
#include "tests/rig/RigWorld.h"

namespace ballpoint {
namespace {

// The left hand held level at 1.2 m throws the path's point about 3.4 m ahead of it.
constexpr float LANDING_Z = 3.7f;
// The path starts from the left hand, so surfaces are centred on its sideways offset and not on
// the body.
constexpr float HAND_X = -0.2f;

struct TeleportRig : RigWorld {
    explicit TeleportRig(bool floor = true) {
        if (floor) Floor();
        // Without a floor the body would fall during the settling steps, so gravity goes off
        // together with it.
        gravity->GravityEnabled = floor;
        locomotion->SetEnabled(false);
        Step(10);
    }
    Vector3 Body() const { return root->GetTransform().Position(); }
    // Pushes the left stick and holds it there for a few physics steps.
    void Aim(Vector2 stick = {0, 1}, int frames = 6) {
        SetLeftStick(stick);
        Step(frames);
    }
    // The single step lets the centred stick be noticed as a release. The settling time then has
    // to outlast the delay before the move, or a test would read the old position.
    void Release(double settle = 0.5) {
        SetLeftStick({});
        Step();
        StepSeconds(settle);
    }
};

enum class Surface { Floor, Slope50, Slope70, DrawingLayer, InvalidArea, Grabbable, TriggerAboveTheFloor, NamedSpotOnSteepDrawing, LowCeiling, Blocked, Nothing };

struct ValidityRow {
    const char* name;
    Surface surface;
    bool valid;
    friend void PrintTo(const ValidityRow& row, std::ostream* out) { *out << row.name; }
};

class TeleportValidity : public ::testing::TestWithParam<ValidityRow> {};

// Each surface is built before the start position is read and the aim begins. One body then checks
// both outcomes: a valid landing has to move the player, and an invalid one has to leave them in
// place.
TEST_P(TeleportValidity, LandsOnlyOnWalkableAllowedGroundWithRoomOrOnANamedSpot) {
    const ValidityRow& row = GetParam();
    TeleportRig rig(row.surface != Surface::Nothing);
    const Vector3 plate{HAND_X, 0.3f, LANDING_Z};
    // A steep plate stands a little nearer, across the path's way down.
    const Vector3 steepPlate{HAND_X, 0.3f, LANDING_Z - 0.4f};
    Transform* spot = nullptr;
    switch (row.surface) {
        case Surface::Floor:
        case Surface::Nothing: break;
        // The 50 degree tilt stays under the limit of sixty named in the rows, and the 70 degree
        // plate below exceeds it.
        case Surface::Slope50: rig.Box("Slope", plate, {2, 0.05f, 2}, {-50, 0, 0}); break;
        case Surface::Slope70: rig.Box("Slope", steepPlate, {2, 0.05f, 2}, {-70, 0, 0}); break;
        case Surface::DrawingLayer: rig.Box("Piece", {HAND_X, 0.05f, LANDING_Z}, {2, 0.1f, 2}, {}, Layers::DRAWING); break;
        case Surface::InvalidArea:
            rig.Box("Lava", {HAND_X, 0.05f, LANDING_Z}, {2, 0.1f, 2}).Owner().AddComponent<InvalidTeleportArea>();
            break;
        case Surface::TriggerAboveTheFloor:
            // The slab fills heights 0.4 to 0.6 across the way down. A path that stopped at
            // triggers would put the marker there and not at 0.
            rig.Box("Volume", {HAND_X, 0.5f, LANDING_Z}, {3, 0.2f, 3}).SetTrigger(true);
            break;
        case Surface::Grabbable: {
            BoxCollider& crate = rig.Box("Crate", {HAND_X, 0.05f, LANDING_Z}, {2, 0.1f, 2});
            // Kinematic, so that physics leaves the crate where it was placed while the aim runs.
            crate.Owner().AddComponent<RigidBody>().SetKinematic(true);
            crate.Owner().AddComponent<ballpoint::Grabbable>();
            break;
        }
        // Combines the steep tilt and the layer that each make a landing invalid in their own
        // rows, to show that a named destination overrides both.
        case Surface::NamedSpotOnSteepDrawing: {
            BoxCollider& box = rig.Box("Spot", steepPlate, {2, 0.05f, 2}, {-70, 0, 0}, Layers::DRAWING);
            TeleportDestination& named = box.Owner().AddComponent<TeleportDestination>();
            rig.Box("Platform", {5, 0.95f, 5}, {2, 0.1f, 2});
            spot = &rig.World().Spawn("LandHere").GetTransform();
            // The platform's top is at 0.95 + 0.05 = 1. The spot is 1.025 above it, and the body
            // is expected to end 1 above it, at height 2.
            spot->SetPositionAndRotation({5, 2.025f, 5}, Quaternion::Euler(0, 90, 0));
            named.DestinationTransform = spot;
            named.ForcePlayerRotation = true;
            break;
        }
        // The underside is at 1 - 0.025 = 0.975, so the floor beneath is flat and allowed but has
        // too little height for the player.
        case Surface::LowCeiling: rig.Box("Shelf", {HAND_X, 1.0f, LANDING_Z}, {2, 0.05f, 1}); break;
        // This crate hangs between heights 0.75 and 1.05 and is only 0.2 deep, so it takes up the
        // space of the body and not the ground.
        case Surface::Blocked: rig.Box("Crate", {HAND_X, 0.9f, LANDING_Z}, {1, 0.3f, 0.2f}); break;
    }
    const Vector3 start = rig.Body();
    rig.Aim();
    EXPECT_EQ(rig.teleport->validTeleport, row.valid);
    EXPECT_EQ(rig.marker->ActiveSelf(), row.valid) << "the marker shows only over a valid landing";
    // The line is drawn for valid and invalid aims alike; only the marker depends on the result.
    EXPECT_TRUE(rig.line->IsEnabled());
    if (row.surface == Surface::TriggerAboveTheFloor) {
        EXPECT_NEAR(rig.marker->GetTransform().Position().y, 0, 1e-3f) << "the path went through to the floor";
    }
    rig.Release();
    const Vector3 moved = rig.Body() - start;
    if (!row.valid) {
        EXPECT_NEAR(moved.Magnitude(), 0, 1e-3f) << "no teleport";
    } else if (spot) {
        EXPECT_NEAR((rig.Body() - Vector3{5, 2, 5}).Magnitude(), 0, 0.01f) << "on the spot's destination";
        EXPECT_NEAR(rig.root->GetTransform().EulerAngles().y, 90, 0.01f);
    } else {
        // The landing is about 3.4 m ahead, so 2.5 separates a real teleport from a small shift
        // without fixing the exact spot.
        EXPECT_GT(moved.z, 2.5f);
    }
    EXPECT_FALSE(rig.line->IsEnabled());
    EXPECT_FALSE(rig.marker->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TeleportValidity,
    ::testing::Values(ValidityRow{"Floor", Surface::Floor, true}, ValidityRow{"GentleSlope", Surface::Slope50, true},
                      ValidityRow{"SlopeSteeperThanSixty", Surface::Slope70, false},
                      ValidityRow{"LayerNotAllowed", Surface::DrawingLayer, false},
                      ValidityRow{"InvalidTeleportArea", Surface::InvalidArea, false},
                      ValidityRow{"AGrabbableObject", Surface::Grabbable, false},
                      ValidityRow{"ATriggerIsNoSurface", Surface::TriggerAboveTheFloor, true},
                      ValidityRow{"NamedSpotWhateverItsSlopeAndLayer", Surface::NamedSpotOnSteepDrawing, true},
                      ValidityRow{"NoRoomForTheHead", Surface::LowCeiling, false},
                      ValidityRow{"NoRoomForTheCapsule", Surface::Blocked, false},
                      ValidityRow{"PathHitsNothing", Surface::Nothing, false}),
    [](const ::testing::TestParamInfo<ValidityRow>& row) { return std::string(row.param.name); });

TEST(TeleportLine, KeepsTheValidColourForTwoInvalidStepsAndHidesTheMarkerAtOnce) {
    TeleportRig rig;
    rig.Aim();
    // Ends the test here if the aim is not valid, since the steps below count from a valid state.
    ASSERT_TRUE(rig.teleport->validTeleport);
    EXPECT_EQ(rig.line->startColor, (Color{0, 1, 0, 1}));
    EXPECT_EQ(rig.line->endColor, (Color{0, 1, 0, 0}));
    EXPECT_EQ(rig.line->PositionCount(), rig.teleport->SegmentCount);

    // Covers the landing point while the stick stays pushed, so the same aim turns invalid from
    // the next step on.
    rig.Box("Lava", {HAND_X, 0.05f, LANDING_Z}, {3, 0.1f, 3}).Owner().AddComponent<InvalidTeleportArea>();
    std::vector<int> invalidSteps;
    std::vector<bool> green, markerShown;
    for (int i = 0; i < 4; ++i) {
        rig.Step();
        invalidSteps.push_back(rig.teleport->InvalidFrames());
        // The valid colour has full green and the invalid one has none, so this one channel tells
        // them apart.
        green.push_back(rig.line->startColor.g == 1);
        markerShown.push_back(rig.marker->ActiveSelf());
    }
    EXPECT_EQ(invalidSteps, (std::vector<int>{1, 2, 3, 4}));
    // The colour survives invalid steps 1 and 2 and changes on step 3, so brief misses do not make
    // the line flicker. The marker has no such grace and is gone on step 1.
    EXPECT_EQ(green, (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(markerShown, (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(rig.line->startColor, (Color{1, 0, 0, 1}));
}

struct StickRow {
    const char* name;
    std::vector<float> sticks;  // left stick y, one frame each
    std::vector<bool> aiming;
    bool teleported;
    friend void PrintTo(const StickRow& row, std::ostream* out) { *out << row.name; }
};

class ThumbstickRotate : public ::testing::TestWithParam<StickRow> {};

// Two limits are used so that a stick hovering near one of them does not start and stop the aim.
TEST_P(ThumbstickRotate, AimsPastThreeQuartersKeepsAimingPastAQuarterAndFiresBelow) {
    const StickRow& row = GetParam();
    TeleportRig rig;
    const Vector3 start = rig.Body();
    std::vector<bool> aiming;
    for (float y : row.sticks) {
        rig.SetLeftStick({0, y});
        // Each stick value is held for three steps before the state is recorded.
        rig.Step(3);
        aiming.push_back(rig.teleport->aimingTeleport);
    }
    EXPECT_EQ(aiming, row.aiming);
    rig.StepSeconds(0.5);
    EXPECT_EQ((rig.Body() - start).Magnitude() > 1, row.teleported);
}

// 0.6 is above the lower limit but never reached the upper one, so no aim begins. After 0.8 the
// aim survives 0.3 and ends at 0.2, which fires. In the second row the stick is still held at the
// end, so nothing has fired. The last row shows that deflection counts in either direction.
INSTANTIATE_TEST_SUITE_P(
    Rows, ThumbstickRotate,
    ::testing::Values(StickRow{"OnlyToPointSixNeverAims", {0.6f, 0.6f, 0}, {false, false, false}, false},
                      StickRow{"EasedBackToPointThreeKeepsAiming", {0.8f, 0.3f, 0.3f}, {true, true, true}, false},
                      StickRow{"BackToPointTwoFires", {0.8f, 0.3f, 0.2f}, {true, true, false}, true},
                      StickRow{"BackwardsAimsToo", {-0.9f, 0}, {true, false}, true}),
    [](const ::testing::TestParamInfo<StickRow>& row) { return std::string(row.param.name); });

// The left stick is pressed first and must have no effect, since HandSide picks the right one.
// Only then does the right stick start the aim, and letting it up fires.
TEST(TeleportControlsTest, ThumbstickDownListensOnlyToItsOwnHand) {
    TeleportRig rig;
    rig.teleport->ControlType = TeleportControls::ThumbstickDown;
    rig.teleport->HandSide = ControllerHand::Right;
    rig.SetLeftStickPressed(true);
    rig.Step(3);
    EXPECT_FALSE(rig.teleport->aimingTeleport);
    rig.SetLeftStickPressed(false);
    rig.SetRightStickPressed(true);
    rig.Step(3);
    EXPECT_TRUE(rig.teleport->aimingTeleport);
    const Vector3 start = rig.Body();
    rig.SetRightStickPressed(false);
    rig.Step();
    rig.StepSeconds(0.5);
    EXPECT_GT((rig.Body() - start).Magnitude(), 1) << "aimed from the right hand and let go";
}

TEST(TeleportControlsTest, DisablingWhileAimingHidesEverythingAndNothingFollows) {
    TeleportRig rig;
    rig.Aim();
    ASSERT_TRUE(rig.marker->ActiveSelf());
    rig.teleport->DisableTeleportation();
    // Checked without a step in between, so hiding has to happen inside the call itself.
    EXPECT_FALSE(rig.line->IsEnabled());
    EXPECT_FALSE(rig.marker->ActiveSelf());
    const Vector3 start = rig.Body();
    // The stick is still pushed during these steps, and its later release must not fire the aim
    // that was cut off.
    rig.Step(3);
    EXPECT_FALSE(rig.teleport->aimingTeleport);
    rig.Release();
    EXPECT_NEAR((rig.Body() - start).Magnitude(), 0, 1e-3f);
    rig.teleport->EnableTeleportation();
    // Release has centred the stick, so this is a fresh push and shows that disabling leaves no
    // lasting lock.
    rig.Aim();
    EXPECT_TRUE(rig.teleport->aimingTeleport);
}

TEST(TeleportMove, CoversTheViewMovesAfterTheDelayWithoutCollidingAndClearsAgain) {
    TeleportRig rig;
    // Starts from a clear view so that the fade levels below come from this teleport alone.
    rig.fader->canvasGroup->alpha = 0;
    std::vector<std::string> order;
    Subscription fade = PlayerTeleport::OnBeforeTeleportFade.Subscribe([&] { order.push_back("fade"); });
    // The two checks of the capsule run inside the callbacks because it is disabled only around
    // the move. A reading between steps would find it enabled.
    Subscription before = PlayerTeleport::OnBeforeTeleport.Subscribe([&] {
        order.push_back("before");
        EXPECT_TRUE(rig.capsule->IsEnabled()) << "the capsule collides during the delay";
    });
    Subscription after = PlayerTeleport::OnAfterTeleport.Subscribe([&] {
        order.push_back("after");
        EXPECT_FALSE(rig.capsule->IsEnabled()) << "not during the frame of the move";
    });
    rig.Aim();
    const Vector3 start = rig.Body();
    rig.SetLeftStick({});
    rig.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"fade"}));
    EXPECT_FLOAT_EQ(rig.fader->FadeInSpeed, 10);
    // At 10 levels a second a full fade takes 0.1 s, so after 0.15 s the view is covered while the
    // body has not moved yet.
    rig.StepSeconds(0.15);
    EXPECT_NEAR((rig.Body() - start).Magnitude(), 0, 1e-3f) << "still waiting";
    EXPECT_EQ(rig.fader->CurrentLevel(), 1) << "covered at 10 levels a second";
    // Brings the time since the release to about 0.25 s, by which the delay has run out and the
    // move is done.
    rig.StepSeconds(0.1);
    EXPECT_EQ(order, (std::vector<std::string>{"fade", "before", "after"}));
    EXPECT_GT((rig.Body() - start).Magnitude(), 2.5f);
    EXPECT_TRUE(rig.capsule->IsEnabled());
    rig.StepSeconds(0.3);
    EXPECT_EQ(rig.fader->CurrentLevel(), 0);
    EXPECT_FLOAT_EQ(rig.fader->FadeInSpeed, 10) << "later covering fades keep the teleport's speed";
    // About 0.55 s have passed since the release, so a time stamped during this teleport lies
    // within 0.6 of now.
    EXPECT_NEAR(rig.controller->LastTeleportTime, rig.World().GameTime(), 0.6);
}

TEST(TeleportMove, TheStickTurnsTheLandingAndThePlayerFacesIt) {
    TeleportRig rig;
    rig.Aim({0, 1});
    // The aim starts straight ahead and is then swung sideways without letting go. The landing
    // heading follows the stick's angle, atan2(0.8, 0.6), about 53 degrees.
    rig.Aim({0.8f, 0.6f});
    rig.Release();
    EXPECT_NEAR(rig.root->GetTransform().EulerAngles().y, std::atan2(0.8f, 0.6f) * Mathf::RAD2DEG, 0.5f);
}

TEST(TeleportMove, TeleportPlayerMovesAndTurnsTheCapsuleOntoTheGround) {
    TeleportRig rig;
    // Called directly, without an aim. The pitch of 30 and roll of 10 are there to be dropped,
    // since a tilted root would tilt the capsule as well.
    rig.teleport->TeleportPlayer({4, 1.025f, -3}, Quaternion::Euler(30, 120, 10));
    rig.StepSeconds(0.5);
    EXPECT_NEAR(rig.root->GetTransform().Position().x, 4, 1e-3f);
    EXPECT_NEAR(rig.root->GetTransform().Position().z, -3, 1e-3f);
    EXPECT_NEAR(rig.head->Position().y, RigWorld::HEAD_HEIGHT, 0.005f) << "the capsule's floor is on the ground";
    const Vector3 euler = rig.root->GetTransform().EulerAngles();
    EXPECT_NEAR(euler.y, 120, 1e-3f);
    // DeltaAngle accepts a pitch reported just under 360 as the near-zero angle it is.
    EXPECT_NEAR(Mathf::DeltaAngle(euler.x, 0), 0, 1e-3f) << "only the heading is kept";
}

}  // namespace
}  // namespace ballpoint
