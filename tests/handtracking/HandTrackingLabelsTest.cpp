/*
 * Checks two kinds of on-screen text that depend on the hand-tracking mode: a hint that switches
 * its wording, picture and object, and a diagnosis panel that prints what the runtime reports. The
 * tests change the mode on the simulated rig, run a frame and read the labels back.
 */
#include <gtest/gtest.h>

#include "engine/render/Image.h"
#include "engine/render/TextLabel.h"
#include "engine/xr/SimulatedBackend.h"
#include "handtracking/CheckHandTracking.h"
#include "handtracking/HandTrackingSystem.h"
#include "handtracking/TextSwitcherHandTracking.h"
#include "tests/handtracking/HandsRig.h"

namespace ballpoint {
namespace {

struct Switcher {
    explicit Switcher(HandsRig& rig) {
        SceneObject& object = rig.grab.world.Spawn("Hint");
        // The object stays inactive while the components are added and the fields are wired, and
        // is activated last. The switcher therefore finds its label, image and object in place
        // when it first becomes enabled.
        object.SetActive(false);
        switcher = &object.AddComponent<TextSwitcherHandTracking>();
        label = &object.AddComponent<TextLabel>();
        image = &object.AddComponent<Image>();
        shown = &rig.grab.world.Spawn("PinchPicture");
        switcher->tmpText = label;
        switcher->handTrackingText = "Pinch to draw";
        switcher->controllersText = "Pull the trigger to draw";
        switcher->handTrackingImage = image;
        switcher->handTrackingObject = shown;
        object.SetActive(true);
    }
    void Expect(bool handTracking) const {
        EXPECT_EQ(label->Text(), handTracking ? "Pinch to draw" : "Pull the trigger to draw");
        EXPECT_EQ(image->IsEnabled(), handTracking);
        EXPECT_EQ(shown->ActiveSelf(), handTracking);
    }

    TextSwitcherHandTracking* switcher = nullptr;
    TextLabel* label = nullptr;
    Image* image = nullptr;
    SceneObject* shown = nullptr;
};

// Runs from both starting modes, so each wording is checked as a starting state and as the result
// of a switch.
TEST(TextSwitcher, ShowsThePresentWayWhenEnabledAndFollowsSwitchesUntilDisabled) {
    for (const bool startWithHands : {false, true}) {
        SCOPED_TRACE(startWithHands ? "hands" : "controllers");
        HandsRig rig(startWithHands);
        Switcher hint(rig);
        hint.Expect(startWithHands);
        rig.UseHands(!startWithHands);
        rig.Step();
        hint.Expect(!startWithHands);

        // While disabled, the switcher misses the change back, so the hint stays as it was.
        // Enabling it again refreshes the hint at once: no frame runs before the last check.
        hint.switcher->SetEnabled(false);
        rig.UseHands(startWithHands);
        rig.Step();
        hint.Expect(!startWithHands);
        hint.switcher->SetEnabled(true);
        hint.Expect(startWithHands);
    }
}

TEST(TextSwitcher, OptionalImageAndObjectMayBeLeftOut) {
    HandsRig rig;
    Switcher hint(rig);
    // With both references emptied, a switch must still reach the text.
    hint.switcher->handTrackingImage.Reset();
    hint.switcher->handTrackingObject.Reset();
    rig.UseHands(true);
    rig.Step();
    EXPECT_EQ(hint.label->Text(), "Pinch to draw");
}

TEST(CheckHandTracking, ShowsTheRuntimeVersionAndItsActiveControllerEveryFrame) {
    HandsRig rig;
    rig.backend->State().runtime.version = "31.0";
    SceneObject& panel = rig.grab.world.Spawn("Diagnosis");
    CheckHandTracking& check = panel.AddComponent<CheckHandTracking>();
    check.text1 = &rig.grab.world.SpawnWith<TextLabel>("Text1");
    check.text2 = &rig.grab.world.SpawnWith<TextLabel>("Text2");
    rig.Step();
    EXPECT_EQ(check.text1->Text(), "version: 31.0");
    EXPECT_EQ(check.text2->Text(), "active conttroller: Touch");
    rig.UseHands(true);
    rig.Step();
    EXPECT_EQ(check.text2->Text(), "active conttroller: Hands");
}

}  // namespace
}  // namespace ballpoint
