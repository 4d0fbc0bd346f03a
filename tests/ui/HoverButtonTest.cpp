/*
 * Moves a simulated fingertip into buttons and checks, frame by frame, how far the cap follows,
 * when the button engages and lets go, which sounds and events come and when, and what begins or
 * ends a touch. ButtonScene builds the world and records the events with their game times. TipAt
 * places the fingertip and then runs one frame, so what a test reads afterwards is the result of
 * that frame. Tables of rows vary the depths, the hands and the other things in the trigger, and
 * the last suite presses the game's own prefabs.
 */
#include "engine/content/ContentRoot.h"
#include "tests/support/RowName.h"
#include "ui/HoverButton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathPrint.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/xr/TrackedHand.h"
#include "handtracking/HandTrackingSystem.h"
#include "interaction/Grabber.h"
#include "rig/HandCollision.h"
#include "rig/PlayerVR.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/FingertipHand.h"
#include "tests/support/game/PushButton.h"

namespace ballpoint {
namespace {

constexpr float FRAME = 1.0f / 72.0f;
// The default shape's travel, along -y.
constexpr float TRAVEL = 0.013f;
const Vector3 BUTTON_AT{0.2f, 1.0f, 0.5f};
// Heights above the cap's rest centre: just inside the top of the trigger, and well above it.
constexpr float TOP = 0.02f;
constexpr float OUTSIDE = 0.08f;
// Beside the button, out of its trigger.
constexpr float BESIDE = 0.1f;

// Silence is enough, because the tests tell clips apart by pointer: each call makes a distinct
// one.
std::shared_ptr<AudioClip> Clip(const char* name) {
    return std::make_shared<AudioClip>(name, std::vector<float>(480, 0.0f), 1, 48000);
}

// A table button at BUTTON_AT and the player's right controller fingertip, with the game time past
// the first half second (a press is taken only that long after the last one, the first at 0).
struct ButtonScene {
    ButtonScene() {
        world.GetEngine().AddModule(std::make_unique<PhysicsModule>());
        SceneObject& rig = world.Spawn("PlayerRig");
        hands = &rig.AddComponent<HandTrackingSystem>();
        // The rows say whether hands are tracked; the system's own frame would ask the runtime.
        hands->SetEnabled(false);
        player = &rig.AddComponent<PlayerVR>();
        player->handTrackingSystem = hands;
        // Comes after the player, since the hand writes its tip into the player's right index
        // fingertip.
        finger = std::make_unique<FingertipHand>(world, *player, ControllerHand::Right);

        SceneObject& object = world.Spawn("Button");
        object.GetTransform().SetPosition(BUTTON_AT);
        button = &AddPushButton(object);
        button->ButtonClick = click;
        button->ButtonClickUp = clickUp;
        cap = button->movingPart.Get();
        sound = object.GetComponent<AudioSource>();
        // Both down events write to `order`, which shows the sequence they are raised in, while
        // `downs` keeps the times.
        button->onButtonDown.AddListener([this] {
            downs.push_back(world.GameTime());
            order.emplace_back("down");
        });
        pressedBtn = button->onButtonDownBtn.Subscribe([this](HoverButton* pressed) {
            order.emplace_back(pressed == button ? "btn(this)" : "btn(other)");
        });
        button->onButtonUp.AddListener([this] { ups.push_back(world.GameTime()); });
        button->onButtonIsPressed.AddListener([this] { ++held; });
        world.StepSeconds(0.6);
    }

    // Puts the fingertip `height` above the cap's rest centre (below it when negative) and `side`
    // to its right, and runs a frame.
    void TipAt(float height, float side = 0) {
        finger->MoveTo(BUTTON_AT + Vector3{side, height, 0});
        world.Step();
    }
    // From above, in at TOP and down to `fraction` of the travel.
    void Push(float fraction) {
        // Entering takes a frame of its own because depth is measured from the highest point where
        // the fingertip was sensed. Push(0.5f) enters at 0.02 and ends at 0.0135, half of 0.013
        // lower.
        TipAt(OUTSIDE);
        TipAt(TOP);
        TipAt(TOP - fraction * TRAVEL);
    }
    // Runs nothing when the time has already come; the microsecond forgives rounding in the summed
    // frame times.
    void StepUntil(double gameTime) {
        while (world.GameTime() < gameTime - 1e-6) world.Step();
    }
    // How far down its travel the cap is.
    float CapFraction() const { return -cap->LocalPosition().y / TRAVEL; }
    // Compared before and after a step, since the clip alone doesn't show whether it was played
    // again.
    std::uint64_t Plays() const { return sound->PlaySerial(); }

    // Declared first and so destroyed last: the finger keeps a reference to it, and the listeners
    // read its time. Frame and physics step have the same length, so that one TipAt frame goes
    // with one physics step.
    TestWorld world{FRAME, FRAME};
    HandTrackingSystem* hands = nullptr;
    PlayerVR* player = nullptr;
    std::unique_ptr<FingertipHand> finger;
    HoverButton* button = nullptr;
    Transform* cap = nullptr;
    AudioSource* sound = nullptr;
    std::shared_ptr<AudioClip> click = Clip("click");
    std::shared_ptr<AudioClip> clickUp = Clip("click up");
    std::vector<double> downs;
    std::vector<double> ups;
    std::vector<std::string> order;
    int held = 0;
    Subscription pressedBtn;
};

// With no `heights` the cap is checked right after the frame in which the fingertip was first
// sensed.
struct TravelRow {
    const char* name;
    float entry;                // where the fingertip is first sensed
    std::vector<float> heights;  // where it goes then, a frame each
    float fraction;             // of the travel the cap is down after the last
};
// GoogleTest finds this by argument-dependent lookup, and a failing row is then shown by its name
// and not as raw bytes.
void PrintTo(const TravelRow& row, std::ostream* out) { *out << row.name; }

class ButtonTravel : public testing::TestWithParam<TravelRow> {};

TEST_P(ButtonTravel, TheCapGoesAsFarDownAsTheFingertipWentBelowItsHighestPoint) {
    const TravelRow& row = GetParam();
    ButtonScene scene;
    scene.TipAt(OUTSIDE);
    scene.TipAt(row.entry);
    ASSERT_TRUE(scene.button->hovering);
    for (float height : row.heights) scene.TipAt(height);
    EXPECT_NEAR(scene.CapFraction(), row.fraction, 1e-3f);
    // The rows expect 0, 0.25, 0.5 or 1, so just those at the full travel should find the button
    // engaged.
    EXPECT_EQ(scene.button->engaged, row.fraction > 0.95f);
}

// In the last row the fingertip enters at 0, rises to 0.01 and goes down to 0.0035. That is still
// above where it entered, yet it is 0.0065 below the highest point, which is half the travel.
INSTANTIATE_TEST_SUITE_P(
    Rows, ButtonTravel,
    testing::Values(TravelRow{"WhereItEntersTheCapRests", TOP, {}, 0},
                    TravelRow{"AQuarterDown", TOP, {TOP - 0.25f * TRAVEL}, 0.25f},
                    TravelRow{"HalfDown", TOP, {TOP - 0.5f * TRAVEL}, 0.5f},
                    TravelRow{"AllTheWay", TOP, {TOP - TRAVEL}, 1},
                    TravelRow{"FurtherStaysAtTheBottom", TOP, {TOP - 1.5f * TRAVEL}, 1},
                    // Sensed inside the cap already: only what it goes down after that counts.
                    TravelRow{"EnteringDeepInsideStartsAtZero", -0.004f, {}, 0},
                    TravelRow{"DeepInsideThenHalfDown", -0.004f, {-0.004f - 0.5f * TRAVEL}, 0.5f},
                    TravelRow{"RisingAboveWhereItEnteredRaisesTheStart", 0, {0.01f, 0.01f - 0.5f * TRAVEL}, 0.5f}),
    RowName{});

// The two lists run in parallel and need the same length, as the test uses one index for both.
struct HysteresisRow {
    const char* name;
    std::vector<float> fractions;  // the fingertip's depth below TOP each frame, in travels
    std::vector<bool> engaged;     // after each
};
void PrintTo(const HysteresisRow& row, std::ostream* out) { *out << row.name; }

class ButtonHysteresis : public testing::TestWithParam<HysteresisRow> {};

// Between the two limits the result depends on the state before, so a depth there has to be
// reached both from a pressed button and from a free one.
TEST_P(ButtonHysteresis, EngagesAbove95PercentAndLetsGoBelow90) {
    const HysteresisRow& row = GetParam();
    ButtonScene scene;
    scene.TipAt(OUTSIDE);
    scene.TipAt(TOP);
    for (std::size_t i = 0; i < row.fractions.size(); ++i) {
        scene.TipAt(TOP - row.fractions[i] * TRAVEL);
        EXPECT_EQ(scene.button->engaged, row.engaged[i]) << "at " << row.fractions[i];
    }
}

// Depth 0.93 is used for both cases: coming from 0.96 the button stays down, coming from 0.5 it
// stays up. The fingertip entered at TOP, so the fractions are the cap's own.
INSTANTIATE_TEST_SUITE_P(Rows, ButtonHysteresis,
                         testing::Values(HysteresisRow{"EngagesAbove95", {0.94f, 0.96f}, {false, true}},
                                         HysteresisRow{"At93AButtonThatIsDownStaysDown", {0.96f, 0.93f}, {true, true}},
                                         HysteresisRow{"At89ItLetsGo", {0.96f, 0.89f}, {true, false}},
                                         HysteresisRow{"At93AButtonThatIsUpStaysUp", {0.5f, 0.93f}, {false, false}}),
                         RowName{});

TEST(HoverButtonEvents, ClickAtEngagementTheDownEventADelayLaterAndHeldEveryFrame) {
    ButtonScene scene;
    HoverButton& button = *scene.button;
    scene.TipAt(OUTSIDE);
    scene.TipAt(TOP);
    const std::uint64_t plays = scene.Plays();
    scene.TipAt(TOP - TRAVEL);
    ASSERT_TRUE(button.engaged);
    EXPECT_TRUE(button.buttonDown);
    // The sound belongs to the frame of engagement, while the down events are still to come, as
    // the empty `downs` below shows.
    EXPECT_EQ(scene.Plays(), plays + 1);
    EXPECT_EQ(scene.sound->Clip(), scene.click);
    EXPECT_EQ(scene.held, 1) << "in the very frame of engagement";
    EXPECT_TRUE(scene.downs.empty());
    // The delay is counted from this frame, the one that played the click.
    const double clicked = scene.world.GameTime();

    scene.world.Step(5);
    // One for the frame of engagement and one for each of the five frames since.
    EXPECT_EQ(scene.held, 6);
    EXPECT_FALSE(button.buttonDown) << "only in the frame it went down";
    scene.StepUntil(clicked + 0.5);
    ASSERT_EQ(scene.downs.size(), 1u);
    // Events are raised only when a frame runs, so one may come up to a frame after its delay has
    // passed, and 1e-4 allows for rounding on the early side.
    EXPECT_GE(scene.downs[0] - clicked, button.buttonEventDelay - 1e-4);
    EXPECT_LT(scene.downs[0] - clicked, button.buttonEventDelay + FRAME);
    EXPECT_EQ(scene.order, (std::vector<std::string>{"down", "btn(this)"}));

    const int heldBefore = scene.held;
    scene.TipAt(TOP);
    EXPECT_TRUE(button.buttonUp);
    EXPECT_FALSE(button.engaged);
    EXPECT_EQ(scene.sound->Clip(), scene.clickUp);
    EXPECT_EQ(scene.Plays(), plays + 2);
    EXPECT_FALSE(button.hovering) << "an accepted release ends the touch";
    EXPECT_EQ(scene.CapFraction(), 0) << "and puts the cap back at once";
    const double released = scene.world.GameTime();
    scene.StepUntil(released + 0.5);
    ASSERT_EQ(scene.ups.size(), 1u);
    EXPECT_GE(scene.ups[0] - released, button.buttonEventDelay - 1e-4);
    EXPECT_LT(scene.ups[0] - released, button.buttonEventDelay + FRAME);
    // Unchanged since before the release, so not even the frame of the release counts as held.
    EXPECT_EQ(scene.held, heldBefore);
    EXPECT_EQ(scene.downs.size(), 1u);
}

// A quick second push is swallowed, and so is its quick release; the touch then goes on, and the
// next push once the window has passed is a press like any other.
TEST(HoverButtonEvents, APushWithinHalfASecondOfTheLastIsSwallowedWhileTheCapStillMoves) {
    ButtonScene scene;
    HoverButton& button = *scene.button;
    scene.Push(1);
    ASSERT_TRUE(button.engaged);
    // The half second in which further presses are refused runs from here.
    const double first = scene.world.GameTime();
    scene.world.Step(3);
    scene.TipAt(TOP);
    ASSERT_FALSE(button.hovering) << "the first release is taken";
    scene.TipAt(OUTSIDE);

    // 0.4 s after the first press is still inside its window. The release that follows is less
    // than half a second after the first release as well, so neither of the pair is taken.
    scene.StepUntil(first + 0.4);
    const std::uint64_t plays = scene.Plays();
    scene.TipAt(TOP);
    scene.TipAt(TOP - TRAVEL);
    EXPECT_TRUE(button.engaged);
    EXPECT_NEAR(scene.CapFraction(), 1, 1e-3f) << "the cap still follows";
    EXPECT_EQ(scene.Plays(), plays) << "no click";
    scene.TipAt(TOP);
    EXPECT_FALSE(button.engaged);
    EXPECT_EQ(scene.Plays(), plays) << "no click for the release either";
    EXPECT_TRUE(button.hovering) << "a swallowed release leaves the touch on";

    // The fingertip has stayed in the trigger at TOP, so no new entry is needed. The refused push
    // must not have restarted the window: counted from that push, only some 0.13 s would have
    // passed and this press would be refused too.
    scene.StepUntil(first + 0.55);
    scene.TipAt(TOP - TRAVEL);
    EXPECT_TRUE(button.engaged);
    EXPECT_EQ(scene.Plays(), plays + 1);
    EXPECT_EQ(scene.sound->Clip(), scene.click);
    scene.world.StepSeconds(0.4);
    // Two presses taken and one release taken. The swallowed pair adds no event, even after the
    // delay.
    EXPECT_EQ(scene.downs.size(), 2u);
    EXPECT_EQ(scene.ups.size(), 1u);
}

TEST(HoverButtonTouch, PullingTheFingertipOutOfAnEngagedButtonReleasesIt) {
    ButtonScene scene;
    HoverButton& button = *scene.button;
    scene.Push(1);
    ASSERT_TRUE(button.engaged);
    // Sideways and lower than before, so the fingertip never rises along the travel: it is leaving
    // the trigger that releases the button, not the 90 percent limit.
    scene.TipAt(-TRAVEL, BESIDE);
    EXPECT_TRUE(button.buttonUp);
    EXPECT_FALSE(button.engaged);
    EXPECT_FALSE(button.hovering);
    // The point the depth is measured from is put back, so the next touch doesn't start from this
    // one.
    EXPECT_EQ(button.handEnteredPosition, button.endPosition);
    EXPECT_EQ(scene.sound->Clip(), scene.clickUp);
    scene.world.Step();
    EXPECT_FALSE(button.buttonUp) << "only in the frame it went up";
    scene.world.StepSeconds(0.4);
    EXPECT_EQ(scene.ups.size(), 1u);
    scene.world.StepSeconds(0.2);
    EXPECT_EQ(scene.CapFraction(), 0);
}

TEST(HoverButtonTouch, AnUntouchedCapGoesBackToRestAtFiveMetresASecond) {
    ButtonScene scene;
    // Far below the usual travel, so that the way back takes more than one frame. Each frame
    // covers 5 / 72 = 0.069 m: the cap is at -0.131 after the first, at -0.061 after the second
    // and at rest after the third.
    scene.cap->SetLocalPosition({0, -0.2f, 0});
    scene.world.Step();
    EXPECT_NEAR(scene.cap->LocalPosition().y, -0.2f + 5 * FRAME, 1e-5f);
    scene.world.Step(3);
    EXPECT_EQ(scene.cap->LocalPosition(), Vector3::Zero()) << "and stops there";
}

enum class Other { Nothing, SolidPiece, SensingVolume };

struct OtherRow {
    const char* name;
    Other other;
    bool keepsTheTouch;
};
void PrintTo(const OtherRow& row, std::ostream* out) { *out << row.name; }

class SomethingElseInTheTrigger : public testing::TestWithParam<OtherRow> {};

// A solid thing in the trigger keeps the touch going when the fingertip leaves, until it leaves
// too; a sensing volume (a grabber's reach) is not counted.
TEST_P(SomethingElseInTheTrigger, KeepsTheTouchFromEndingOnlyWhenSolid) {
    const OtherRow& row = GetParam();
    ButtonScene scene;
    HoverButton& button = *scene.button;
    SceneObject& piece = scene.world.Spawn("Piece");
    if (row.other != Other::Nothing) {
        // Starts a metre above the button and runs a frame there, so that the piece enters the
        // trigger later and is not created inside it.
        piece.GetTransform().SetPosition(BUTTON_AT + Vector3{0, 1, 0});
        piece.AddComponent<RigidBody>().SetKinematic(true);
        BoxCollider& box = piece.AddComponent<BoxCollider>();
        box.SetSize({0.01f, 0.01f, 0.01f});
        box.SetTrigger(row.other == Other::SensingVolume);
        scene.world.Step();
        // Put there, as a drawn piece or a prop is.
        piece.GetTransform().SetPosition(BUTTON_AT + Vector3{0.012f, -0.015f, 0.012f});
    }
    scene.world.Step();
    // Being counted keeps a touch from ending but doesn't begin one, which is why the solid piece
    // is in the list while the button isn't hovered.
    EXPECT_EQ(button.collidersInTrigger.size(), row.other == Other::SolidPiece ? 1u : 0u);
    EXPECT_FALSE(button.hovering) << "it is no fingertip";

    scene.Push(0.5f);
    ASSERT_TRUE(button.hovering);
    // Half the travel never engaged the button, so what is seen here is the touch alone, with no
    // release mixed in.
    scene.TipAt(0, BESIDE);
    EXPECT_EQ(button.hovering, row.keepsTheTouch);
    // The rest takes the piece away too, which has a meaning only where the touch outlasted the
    // fingertip.
    if (!row.keepsTheTouch) return;
    // The starting point is still that of the running touch; it is reset below, once the last
    // collider has gone.
    EXPECT_NE(button.handEnteredPosition, button.endPosition);
    piece.GetTransform().SetPosition(BUTTON_AT + Vector3{0, 1, 0});
    scene.world.Step();
    EXPECT_FALSE(button.hovering);
    EXPECT_TRUE(button.collidersInTrigger.empty());
    EXPECT_EQ(button.handEnteredPosition, button.endPosition);
}

INSTANTIATE_TEST_SUITE_P(Rows, SomethingElseInTheTrigger,
                         testing::Values(OtherRow{"Nothing", Other::Nothing, false},
                                         OtherRow{"ASolidPiece", Other::SolidPiece, true},
                                         OtherRow{"ASensingVolume", Other::SensingVolume, false}),
                         RowName{});

TEST(HoverButtonDisabled, StopsFollowingAndPressingButStillReleasesWhenTheFingertipLeaves) {
    ButtonScene scene;
    HoverButton& button = *scene.button;
    scene.Push(1);
    ASSERT_TRUE(button.engaged);
    // Lets the delayed down event arrive first, so that the count at the end shows whether a later
    // press added one.
    scene.world.StepSeconds(0.4);
    ASSERT_EQ(scene.downs.size(), 1u);
    const std::uint64_t plays = scene.Plays();

    button.SetEnabled(false);
    // Rising by half the travel would release a working button and lift its cap. Switched off, it
    // no longer follows the fingertip.
    scene.TipAt(TOP - 0.5f * TRAVEL);
    EXPECT_NEAR(scene.CapFraction(), 1, 1e-3f) << "the cap stays where it was";
    EXPECT_TRUE(button.engaged);
    EXPECT_EQ(scene.Plays(), plays);
    // Leaving the trigger still reaches a disabled button, so this releases it with its click and
    // its up event.
    scene.TipAt(TOP - 0.5f * TRAVEL, BESIDE);
    EXPECT_FALSE(button.engaged);
    EXPECT_FALSE(button.hovering);
    EXPECT_EQ(scene.sound->Clip(), scene.clickUp);
    EXPECT_EQ(scene.Plays(), plays + 1);
    scene.world.StepSeconds(0.4);
    EXPECT_EQ(scene.ups.size(), 1u);

    // Together with the 0.4 s above, more than half a second has now passed since the release, and
    // longer since the press. The push below is therefore refused because the button is off, not
    // because it comes too soon.
    scene.world.StepSeconds(0.2);
    scene.Push(1);
    EXPECT_FALSE(button.engaged) << "no press while switched off";
    EXPECT_EQ(scene.CapFraction(), 0);
    scene.world.StepSeconds(0.4);
    EXPECT_EQ(scene.downs.size(), 1u);
}

enum class Owner { TrackedLeft, TrackedRight, ControllerLeft, ControllerRight, ControllerWithoutGrabber, Plain };
// None is the expected result for a collider that begins no touch, and it has no transform in the
// test's map.
enum class Tip { None, TrackedLeft, TrackedRight, ControllerLeft, ControllerRight };

struct SideRow {
    const char* name;
    bool handTracking;
    Owner owner;
    Tip presses;
};
void PrintTo(const SideRow& row, std::ostream* out) { *out << row.name; }

class ButtonFingertipSide : public testing::TestWithParam<SideRow> {};

// The collider's hand decides which fingertip presses: a tracked hand's side while hands are
// tracked, a controller hand's grabber side otherwise; the other kind is no fingertip then.
TEST_P(ButtonFingertipSide, TheCollidersHandPicksTheFingertipThatPresses) {
    const SideRow& row = GetParam();
    ButtonScene scene;
    std::map<Tip, Transform*> tips;
    // These stay where they are spawned. The Bone collider does the touching, and the test asks
    // only which of the four transforms the button picked.
    for (Tip tip : {Tip::TrackedLeft, Tip::TrackedRight, Tip::ControllerLeft, Tip::ControllerRight}) {
        tips[tip] = &scene.world.Spawn("Tip").GetTransform();
    }
    // Takes the place of the fingertip that the scene's own hand had registered for the right
    // side.
    scene.player->leftIndexFingerTip = tips[Tip::ControllerLeft];
    scene.player->rightIndexFingerTip = tips[Tip::ControllerRight];
    scene.hands->LeftIndexTransform = tips[Tip::TrackedLeft];
    scene.hands->RightIndexTransform = tips[Tip::TrackedRight];
    scene.hands->IsHandTracking = row.handTracking;

    SceneObject& hand = scene.world.Spawn("Hand");
    // Above the trigger for the setup frame, so that the hand enters it in a frame of its own.
    hand.GetTransform().SetPosition(BUTTON_AT + Vector3{0, OUTSIDE, 0});
    hand.AddComponent<RigidBody>().SetKinematic(true);
    switch (row.owner) {
        case Owner::TrackedLeft:
        case Owner::TrackedRight:
            hand.AddComponent<TrackedHand>().handedness =
                row.owner == Owner::TrackedLeft ? Handedness::Left : Handedness::Right;
            break;
        case Owner::ControllerLeft:
        case Owner::ControllerRight: {
            Grabber& grabber = scene.world.Spawn("Grabber", &hand.GetTransform()).AddComponent<Grabber>();
            grabber.SetEnabled(false);
            grabber.HandSide = row.owner == Owner::ControllerLeft ? ControllerHand::Left : ControllerHand::Right;
            hand.AddComponent<HandCollision>().HandGrabber = &grabber;
            break;
        }
        // Without a grabber there is no side to read, so this hand can't be matched to a
        // fingertip.
        case Owner::ControllerWithoutGrabber: hand.AddComponent<HandCollision>(); break;
        case Owner::Plain: break;
    }
    // A bone collider below a tracked or plain hand, solid so that any kind would be counted; a
    // controller hand's fingertip is a trigger, as the hand switches its solid colliders off.
    SphereCollider& tip = scene.world.Spawn("Bone", &hand.GetTransform()).AddComponent<SphereCollider>();
    tip.SetRadius(0.008f);
    tip.SetTrigger(hand.GetComponent<HandCollision>() != nullptr);
    scene.world.Step();

    hand.GetTransform().SetPosition(BUTTON_AT + Vector3{0, TOP, 0});
    scene.world.Step();
    // A trigger that is no fingertip is not counted (a grabber's reach is one).
    EXPECT_EQ(scene.button->collidersInTrigger.size(), tip.IsTrigger() && row.presses == Tip::None ? 0u : 1u);
    // Being counted and being hovered are separate: in TrackedHandWhileControllersAreUsed the
    // solid bone is in the list, yet no touch begins.
    EXPECT_EQ(scene.button->hovering, row.presses != Tip::None);
    EXPECT_EQ(scene.button->hoveredTransform.Get(), row.presses == Tip::None ? nullptr : tips[row.presses]);
}

// Each kind of hand also appears in the tracking mode of the other kind, where it must not press.
INSTANTIATE_TEST_SUITE_P(
    Rows, ButtonFingertipSide,
    testing::Values(SideRow{"TrackedLeftHand", true, Owner::TrackedLeft, Tip::TrackedLeft},
                    SideRow{"TrackedRightHand", true, Owner::TrackedRight, Tip::TrackedRight},
                    SideRow{"ControllerHandWhileHandsAreTracked", true, Owner::ControllerRight, Tip::None},
                    SideRow{"LeftControllerHand", false, Owner::ControllerLeft, Tip::ControllerLeft},
                    SideRow{"RightControllerHand", false, Owner::ControllerRight, Tip::ControllerRight},
                    SideRow{"TrackedHandWhileControllersAreUsed", false, Owner::TrackedLeft, Tip::None},
                    SideRow{"ControllerHandWithoutItsGrabber", false, Owner::ControllerWithoutGrabber, Tip::None},
                    SideRow{"NoHandAtAll", false, Owner::Plain, Tip::None}),
    RowName{});

TEST(HoverButtonTouch, ASecondFingertipTakesOverAndTheTouchLastsWhileEitherIsIn) {
    ButtonScene scene;
    // Registers itself as the player's left fingertip and leaves the right one alone, so both can
    // touch the button.
    FingertipHand left(scene.world, *scene.player, ControllerHand::Left);
    scene.Push(0.3f);
    left.MoveTo(BUTTON_AT + Vector3{0, TOP, 0});
    scene.world.Step();
    EXPECT_EQ(scene.button->hoveredTransform.Get(), left.Tip());
    EXPECT_EQ(scene.button->collidersInTrigger.size(), 2u);
    // The right fingertip leaves, but the left one's collider is still in the trigger and holds
    // the touch.
    scene.TipAt(0, BESIDE);
    EXPECT_TRUE(scene.button->hovering);
    // The left fingertip came in at TOP, so its own full travel ends at 0.02 - 0.013 = 0.007.
    left.MoveTo(BUTTON_AT + Vector3{0, TOP - TRAVEL, 0});
    scene.world.Step();
    EXPECT_TRUE(scene.button->engaged) << "the left fingertip presses now";
}

// The trigger leaves the physics silently with its panel; what the button knew of the touch then
// is forgotten, so that a fingertip coming near later is not measured against that old touch.
TEST(HoverButtonTouch, HiddenWithItsPanelTheButtonForgetsItsTouch) {
    ButtonScene scene;
    HoverButton& button = *scene.button;
    scene.Push(0.5f);
    ASSERT_TRUE(button.hovering);
    button.Owner().SetActive(false);
    // Goes 0.3 m aside while the button is inactive, so nothing is in the trigger when the button
    // comes back.
    scene.TipAt(0, 3 * BESIDE);
    button.Owner().SetActive(true);
    scene.world.Step();
    EXPECT_FALSE(button.hovering);
    EXPECT_FALSE(button.engaged);
    EXPECT_TRUE(button.collidersInTrigger.empty());
    EXPECT_EQ(scene.CapFraction(), 0);
    EXPECT_TRUE(HoverButton::HoveredButtons().empty());

    // Comes closer by a centimetre a frame, at the height of the resting cap, and stops about 0.05
    // m from its centre. The trigger ends at 0.02 and the sphere adds 0.008, so the fingertip
    // never enters, and an engaged button could only come from the old touch.
    for (float side = 3 * BESIDE; side > BESIDE * 0.5f; side -= 0.01f) scene.TipAt(0, side);
    EXPECT_FALSE(button.engaged) << "coming near is no press";
    // Longer than the event delay, so a press taken by mistake would have reached `downs` by now.
    scene.world.StepSeconds(0.4);
    EXPECT_TRUE(scene.downs.empty());
    EXPECT_EQ(scene.CapFraction(), 0);
}

// A fingertip switched off inside the trigger sends no leave; the button lets go all the same.
TEST(HoverButtonTouch, AFingertipSwitchedOffInsideTheTriggerEndsTheTouch) {
    ButtonScene scene;
    HoverButton& button = *scene.button;
    scene.Push(1);
    ASSERT_TRUE(button.engaged);
    // Just the collider goes: the fingertip's object and transform live on, so the button can't
    // rely on its reference turning null.
    scene.finger->Tip()->Owner().GetComponent<SphereCollider>()->SetEnabled(false);
    scene.world.Step();
    EXPECT_FALSE(button.hovering);
    EXPECT_FALSE(button.engaged);
    scene.world.StepSeconds(0.4);
    EXPECT_EQ(scene.ups.size(), 1u);
}

TEST(HoverButtonTouch, TheHoveredButtonsAreKnownWithoutSearching) {
    ButtonScene scene;
    EXPECT_TRUE(HoverButton::HoveredButtons().empty());
    scene.Push(0.5f);
    EXPECT_EQ(HoverButton::HoveredButtons(), (std::vector<HoverButton*>{scene.button}));
    scene.TipAt(0, BESIDE);
    EXPECT_TRUE(HoverButton::HoveredButtons().empty());
    scene.Push(0.5f);
    // Destroyed in the middle of a touch. The list holds plain pointers, so an entry left behind
    // would dangle.
    Destroy(scene.button->Owner());
    scene.world.Step();
    EXPECT_TRUE(HoverButton::HoveredButtons().empty());
}

struct PrefabRow {
    const char* name;
    const char* file;
    Vector3 pressing;  // the world direction the cap travels, facing the player
};
void PrintTo(const PrefabRow& row, std::ostream* out) { *out << row.name; }

class ButtonPrefab : public testing::TestWithParam<PrefabRow> {};

// The shipped buttons: the cap travels away from the player, a fingertip coming along the travel is
// sensed before it reaches the cap, and the press clicks with the game's sounds at the sounds volume.
TEST_P(ButtonPrefab, IsPressedAlongItsTravelAndClicksAtTheSoundsVolume) {
    const PrefabRow& row = GetParam();
    ButtonScene scene;
    ContentLibrary library(DefaultContentRoot());
    auto prefab = library.LoadPrefab(row.file);
    ASSERT_TRUE(prefab) << prefab.ErrorMessage();
    // Set 0.3 m to the side of the scene's own button, so that the fingertip is in one trigger at
    // a time.
    SceneObject& object = Instantiate(*prefab.Value(), BUTTON_AT + Vector3{-0.3f, 0, 0}, Quaternion::Identity());
    HoverButton* button = object.GetComponent<HoverButton>();
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->movingPart.Get(), nullptr);
    EXPECT_EQ(button->movingPart->Owner().Name(), "Cap");
    // Taken in world space, so the direction and the range of 8 to 20 mm are those the player
    // meets.
    const Vector3 travel = object.GetTransform().TransformVector(button->localMoveDistance);
    // A dot product of 0.999 allows the travel to lean about 2.5 degrees from the expected
    // direction.
    EXPECT_GT(Vector3::Dot(travel.Normalized(), row.pressing), 0.999f);
    EXPECT_GE(travel.Magnitude(), 0.008f);
    EXPECT_LE(travel.Magnitude(), 0.02f);

    AudioSource* sound = object.GetComponent<AudioSource>();
    ASSERT_NE(sound, nullptr);
    EXPECT_FLOAT_EQ(sound->Volume(), AudioManager::soundsVolume);
    ASSERT_NE(button->ButtonClick, nullptr);
    ASSERT_NE(button->ButtonClickUp, nullptr);
    // They have to differ, or the clip check after the press couldn't tell a release from an
    // engagement.
    EXPECT_NE(button->ButtonClick, button->ButtonClickUp);

    // Along the travel towards the cap until the trigger senses the fingertip.
    const Vector3 rest = button->movingPart->Position();
    const Vector3 capHalf = button->movingPart->LocalScale() * 0.5f;
    // Half the cap's thickness along the push, which for a downward one is half its height; the
    // sign of the direction drops out.
    const float capFace = std::abs(Vector3::Dot(capHalf, row.pressing));
    Vector3 tip = rest - row.pressing * 0.08f;
    scene.finger->MoveTo(tip);
    scene.world.Step();
    // Ends at the rest centre at the latest, so a trigger that senses nothing fails the assertion
    // below and doesn't loop for ever. From 0.08 m at 0.002 m a frame that is about 40 frames.
    while (!button->hovering && Vector3::Dot(rest - tip, row.pressing) > 0) {
        tip = tip + row.pressing * FingertipHand::STEP;
        scene.finger->MoveTo(tip);
        scene.world.Step();
    }
    ASSERT_TRUE(button->hovering);
    // The distance between the centres less the sphere's radius is where the fingertip's nearest
    // point lies, and it must still be outside the cap's face.
    EXPECT_GT(Vector3::Dot(rest - tip, row.pressing) - FingertipHand::TIP_RADIUS, capFace)
        << "sensed before it touches the cap";

    int downs = 0;
    button->onButtonDown.AddListener([&downs] { ++downs; });
    // Goes back to its own approach point before pushing, so the touch begun by the search above
    // isn't part of the press.
    ASSERT_TRUE(scene.finger->Press(*button));
    EXPECT_EQ(sound->Clip(), button->ButtonClickUp);
    // The down event comes a delay after the click, so it is counted only after this wait.
    scene.world.StepSeconds(0.4);
    EXPECT_EQ(downs, 1);
}

// The table button is pressed straight down, while the other two are pressed forward, away from
// the player who faces them.
INSTANTIATE_TEST_SUITE_P(Shipped, ButtonPrefab,
                         testing::Values(PrefabRow{"TableButton", "prefabs/PushButton.json", Vector3::Down()},
                                         PrefabRow{"MenuButton", "prefabs/MenuButton.json", Vector3::Forward()},
                                         PrefabRow{"LevelButton", "prefabs/LevelButton.json", Vector3::Forward()}),
                         RowName{});

}  // namespace
}  // namespace ballpoint
