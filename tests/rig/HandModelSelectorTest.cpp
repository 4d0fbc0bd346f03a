/*
 * Tests how HandModelSelector shows one of several alternative models on both hands and keeps the
 * rest of the rig in step with it. Selection builds two hands with matching holders, writes any
 * stored choice first, then wakes the selector and runs one frame, so each test starts with a
 * model already chosen. A choice comes from the settings store, a thumbstick press or a direct
 * call to ChangeHandsModel. From there it goes to the models, the hands' animators, the body, the
 * pointer and, if saving applies, back to the store.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathPrint.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/settings/SettingsStore.h"
#include "rig/HandController.h"
#include "rig/HandModelSelector.h"
#include "tests/rig/RigWorld.h"

namespace ballpoint {
namespace {

constexpr const char* KEY = HandModelSelector::HAND_SELECTION_KEY;
// The order matters: a model's place here is its child index in the holder, and that index is what
// the selector stores and the tests compare.
constexpr const char* MODELS[] = {"Gloves", "Hands", "IKHands"};

// Two controller hands, each with a holder of three alternative models (inactive, as authored),
// and the selector on the rig.
struct Selection {
    explicit Selection(std::optional<int> stored = std::nullopt, bool loadFromPrefs = true) {
        // Written before the selector exists, because it reads the store when it starts. With no
        // value given the key stays absent, which is not the same as storing the default.
        if (stored) rig.World().Settings().SetInt(KEY, *stored);
        for (int side = 0; side < 2; ++side) {
            Transform* anchor = rig.trackingSpace->Find(side == 0 ? "LeftHandAnchor" : "RightHandAnchor");
            SceneObject& hand = rig.World().Spawn(side == 0 ? "LeftControllerHand" : "RightControllerHand", anchor);
            hands[side] = &hand.AddComponent<HandController>();
            holders[side] = &rig.World().Spawn("Holder", &hand.GetTransform()).GetTransform();
            for (const char* name : MODELS) {
                SceneObject& model = rig.World().Spawn(name, holders[side]);
                model.SetActive(false);
                model.AddComponent<Animator>(AnimatorController::Hand());
            }
        }
        body = &rig.World().Spawn("Body");
        // The pointer hangs on the right hand beside the holder, not inside it, so it is not
        // counted as one of the models.
        pointer = &rig.World().Spawn("Pointer", holders[1]->Parent()).GetTransform();
        // A position that none of the expected poses uses, so the pointer checks fail unless the
        // selector really moves it.
        pointer->SetLocalPosition({1, 2, 3});
        SceneObject& object = rig.World().Spawn("Selector");
        // Kept inactive until the holders, body and pointer are assigned, so the selector never
        // starts with half of them unset.
        object.SetActive(false);
        selector = &object.AddComponent<HandModelSelector>();
        selector->LoadHandSelectionFromPrefs = loadFromPrefs;
        selector->LeftHandGFXHolder = holders[0];
        selector->RightHandGFXHolder = holders[1];
        selector->IKBody = body;
        selector->uiPoint = pointer;
        object.SetActive(true);
        rig.Step();
    }
    // The index of the one model shown on that side (both sides are checked to agree).
    int Shown() const {
        // The result is -1 when no model is shown, so a comparison with a real index also fails in
        // that case.
        int shown[2] = {-1, -1};
        for (int side = 0; side < 2; ++side) {
            for (int i = 0; i < holders[side]->ChildCount(); ++i) {
                // Looks at the model's own switch and not at its parents, since that is what tells
                // the alternatives apart.
                if (!holders[side]->GetChild(i).Owner().ActiveSelf()) continue;
                EXPECT_EQ(shown[side], -1) << "one model at a time";
                shown[side] = i;
            }
        }
        EXPECT_EQ(shown[0], shown[1]) << "both hands show the same model";
        return shown[0];
    }
    // The press and the release each get a frame, so that the next call counts as a new press.
    void PressToggle() {
        rig.SetRightStickPressed(true);
        rig.Step();
        rig.SetRightStickPressed(false);
        rig.Step();
    }

    RigWorld rig;
    HandController* hands[2] = {};
    Transform* holders[2] = {};
    SceneObject* body = nullptr;
    Transform* pointer = nullptr;
    HandModelSelector* selector = nullptr;
};

struct StartRow {
    const char* name;
    bool loadFromPrefs;
    std::optional<int> stored;
    int shown;
    friend void PrintTo(const StartRow& row, std::ostream* out) { *out << row.name; }
};

class StartingModel : public ::testing::TestWithParam<StartRow> {};

TEST_P(StartingModel, IsTheStoredOneOrTheDefault) {
    const StartRow& row = GetParam();
    Selection selection(row.stored, row.loadFromPrefs);
    EXPECT_EQ(selection.Shown(), row.shown);
    EXPECT_EQ(selection.selector->SelectedHandGFX(), row.shown);
    // A stored 7 shows model 0 but must still read 7 afterwards: the fallback changes what is
    // shown and leaves the store as it was.
    EXPECT_EQ(selection.rig.World().Settings().GetInt(KEY, -1), row.stored.value_or(-1)) << "showing stores nothing";
}

// Model 1 is the default when nothing is loaded or stored, while a stored index out of range falls
// back to 0. The first row stores 2 to show that it is ignored when loading is off.
INSTANTIATE_TEST_SUITE_P(Rows, StartingModel,
                         ::testing::Values(StartRow{"NotLoadedIsTheDefault", false, 2, 1},
                                           StartRow{"Stored", true, 2, 2}, StartRow{"NothingStored", true, std::nullopt, 1},
                                           StartRow{"StoredBeyondTheLastIsTheFirst", true, 7, 0},
                                           StartRow{"StoredBelowTheFirstIsTheFirst", true, -1, 0}),
                         [](const ::testing::TestParamInfo<StartRow>& row) { return std::string(row.param.name); });

TEST(HandModelSelectorTest, TheThumbstickStepsToTheNextModelAndPastTheLastToTheFirst) {
    Selection selection(2);
    ASSERT_EQ(selection.Shown(), 2);
    selection.rig.SetRightStickPressed(true);
    // Five frames with the stick held down: stepping once per frame would end at 2 + 5 = 7, which
    // wraps to 1, not 0.
    selection.rig.Step(5);
    EXPECT_EQ(selection.Shown(), 0) << "one step per press, however long it is held";
    EXPECT_EQ(selection.rig.World().Settings().GetInt(KEY, -1), 0);
    // The stick has to come up for a frame before PressToggle, or its press would just carry on
    // the one already held.
    selection.rig.SetRightStickPressed(false);
    selection.rig.Step();
    selection.PressToggle();
    EXPECT_EQ(selection.Shown(), 1);
    EXPECT_EQ(selection.rig.World().Settings().GetInt(KEY, -1), 1);
}

TEST(HandModelSelectorTest, WithoutLoadingTheChoiceIsNotStored) {
    Selection selection(std::nullopt, false);
    selection.PressToggle();
    EXPECT_EQ(selection.Shown(), 2);
    EXPECT_FALSE(selection.rig.World().Settings().HasKey(KEY));
    // The second argument asks for saving by itself, so the choice is stored even though loading
    // is switched off.
    selection.selector->ChangeHandsModel(0, true);
    EXPECT_EQ(selection.rig.World().Settings().GetInt(KEY, -1), 0) << "unless asked to";
}

TEST(HandModelSelectorTest, TheHandsAnimateTheShownModels) {
    Selection selection;
    for (int model = 0; model < 3; ++model) {
        selection.selector->ChangeHandsModel(model, false);
        for (int side = 0; side < 2; ++side) {
            // Compares identity, not just type, as each model has an animator of its own. No frame
            // runs after the change, so the hands must have been given the new animator within the
            // call.
            EXPECT_EQ(selection.hands[side]->HandAnimator.Get(),
                      selection.holders[side]->GetChild(model).Owner().GetComponent<Animator>())
                << MODELS[model] << " side " << side;
        }
    }
}

TEST(HandModelSelectorTest, TheBodyComesWithTheModelsMeantForIt) {
    Selection selection;
    // The starting model is 1, so the three checks cover each index once, and only 2 brings the
    // body.
    EXPECT_FALSE(selection.body->ActiveSelf());
    selection.selector->ChangeHandsModel(2, false);
    EXPECT_TRUE(selection.body->ActiveSelf());
    selection.selector->ChangeHandsModel(0, false);
    EXPECT_FALSE(selection.body->ActiveSelf());
}

TEST(HandModelSelectorTest, ThePointerTakesThePoseOfTheShownModel) {
    Selection selection;
    EXPECT_LT(Vector3::Distance(selection.pointer->LocalPosition(), {0.045f, 0.07f, 0.12f}), 1e-6f) << "a hand model";
    selection.selector->ChangeHandsModel(0, false);
    EXPECT_LT(Vector3::Distance(selection.pointer->LocalPosition(), {0.045f, 0.07f, 0.12f}), 1e-6f) << "the first keeps it";
    // Renaming the first model on the left hand is enough to change the pose, although the index
    // is the same and the pointer is on the right hand: the name decides, not the index.
    selection.holders[0]->GetChild(0).Owner().SetName("OculusTouchForQuestAndRift");
    selection.selector->ChangeHandsModel(0, false);
    EXPECT_LT(Vector3::Distance(selection.pointer->LocalPosition(), {0, 0, 0.0462f}), 1e-6f) << "the controller model";
    // The expected turn is -4.5 degrees, which reads back as 355.5 because the angle is reported
    // in the range from 0 to 360.
    EXPECT_NEAR(selection.pointer->LocalEulerAngles().y, 360 - 4.5f, 1e-3f);
}

}  // namespace
}  // namespace ballpoint
