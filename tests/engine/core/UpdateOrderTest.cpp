/*
 * Checks that per-frame hooks run in declared band order and that components may join or leave
 * while a pass is running. Recorders write "label.Hook" entries into a shared journal, which tests
 * clear before the step they care about and then compare as a list. Actions attached to a hook
 * create components or switch ticking in the middle of a pass. A component whose band is still to
 * come joins the current pass, while one whose band has begun waits for the next step.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/UpdateOrder.h"
#include "tests/support/HookRecorder.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Three component types in three bands, declared the way the game declares its own.
template <int BAND>
class Banded : public HookRecorder {
public:
    using HookRecorder::HookRecorder;
};
using InputStage = Banded<UpdateBand::INPUT>;
using HandsStage = Banded<UpdateBand::HANDS>;
using UiStage = Banded<UpdateBand::UI>;

// Runs during static initialisation, so the bands are declared before any test creates a
// component. Declarations go by type, which is why each band has its own Banded instantiation.
const bool _declared = [] {
    UpdateOrder::Declare<InputStage>(UpdateBand::INPUT);
    UpdateOrder::Declare<HandsStage>(UpdateBand::HANDS);
    UpdateOrder::Declare<UiStage>(UpdateBand::UI);
    return true;
}();

class UpdateOrderTest : public ::testing::Test {
protected:
    // Journal entries of one hook only, in the order they were written.
    std::vector<std::string> Take(const std::string& hook) {
        // The dot is part of the match: "input.AfterEveryFrame" ends with "EveryFrame" but not
        // with ".EveryFrame". Taking one hook empties the whole journal, so entries of other hooks
        // are lost unless copied first.
        std::vector<std::string> picked;
        for (const std::string& entry : journal) {
            if (entry.ends_with("." + hook)) picked.push_back(entry.substr(0, entry.size() - hook.size() - 1));
        }
        journal.clear();
        return picked;
    }

    HookRecorder& Add(char kind, const std::string& label) {
        SceneObject& object = world.Spawn(label);
        switch (kind) {
            case 'i': return object.AddComponent<InputStage>(journal, label);
            case 'h': return object.AddComponent<HandsStage>(journal, label);
            case 'u': return object.AddComponent<UiStage>(journal, label);
            // A plain HookRecorder has no declared band and stands for the default, which the rows
            // expect after UI.
            default: return object.AddComponent<HookRecorder>(journal, label);
        }
    }

    // Declared before the world so that it is destroyed after it; components still write to it
    // while the world is torn down.
    std::vector<std::string> journal;
    TestWorld world;
};

struct CreationRow {
    const char* name;
    const char* kinds;  // i input, h hands, u UI, d default; in order of creation
    std::vector<std::string> expected;
    // Prints the row's name in failure messages in place of its raw bytes.
    friend void PrintTo(const CreationRow& row, std::ostream* out) { *out << row.name; }
};

class DeclaredOrderWins : public UpdateOrderTest, public ::testing::WithParamInterface<CreationRow> {};

TEST_P(DeclaredOrderWins, WhateverTheOrderOfCreation) {
    const CreationRow& row = GetParam();
    for (const char* kind = row.kinds; *kind; ++kind) {
        // The label is the kind plus its creation index: "uidh" yields u0, i1, d2, h3, so the
        // expected list shows both band and age.
        Add(*kind, std::string(1, *kind) + std::to_string(kind - row.kinds));
    }
    world.Step();
    // Drops the entries for creation and first activation, leaving one ordinary step to judge.
    journal.clear();
    world.Step();
    const std::vector<std::string> all = journal;
    for (const char* hook : {"PhysicsStep", "EveryFrame", "AfterEveryFrame"}) {
        // Take empties the journal, so it is refilled from the copy for each hook.
        journal = all;
        EXPECT_THAT(Take(hook), ElementsAreArray(row.expected)) << hook;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DeclaredOrderWins,
    ::testing::Values(CreationRow{"InBandOrder", "ihud", {"i0", "h1", "u2", "d3"}},
                      CreationRow{"Reversed", "duhi", {"i3", "h2", "u1", "d0"}},
                      CreationRow{"Mixed", "uidh", {"i1", "h3", "u0", "d2"}},
                      CreationRow{"OneBandKeepsTheOrderOfGoingLive", "huih", {"i2", "h0", "h3", "u1"}}),
    [](const ::testing::TestParamInfo<CreationRow>& row) { return std::string(row.param.name); });

TEST_F(UpdateOrderTest, AComponentGoingLiveDuringAPassRunsInItWhenItsBandIsStillToCome) {
    HookRecorder& input = Add('i', "input");
    Add('u', "ui");
    world.Step();
    // The action runs for one call only. If it ran again in the second step, another lateUi would
    // join that pass and show up in the final list.
    input.OnHook("EveryFrame", [this] {
        Add('u', "lateUi");
        Add('i', "lateInput");
    });
    journal.clear();
    world.Step();
    EXPECT_THAT(Take("EveryFrame"), ElementsAre("input", "ui", "lateUi")) << "input's band had begun without lateInput";
    world.Step();
    EXPECT_THAT(Take("EveryFrame"), ElementsAre("input", "lateInput", "ui", "lateUi"));
}

TEST_F(UpdateOrderTest, ALateComerGetsFirstActiveBeforeItsFirstHook) {
    HookRecorder& input = Add('i', "input");
    world.Step();
    input.OnHook("EveryFrame", [this] { Add('u', "late"); });
    journal.clear();
    world.Step();
    // The late component has no PhysicsStep entry because that pass was over when it was created;
    // it joins EveryFrame and the pass after it.
    EXPECT_THAT(journal, ElementsAre("input.PhysicsStep", "input.EveryFrame", "late.Created", "late.Enabled",
                                     "late.FirstActive", "late.EveryFrame", "input.AfterEveryFrame",
                                     "late.AfterEveryFrame"));
}

TEST_F(UpdateOrderTest, TickingOffStopsEveryPerFrameHookUntilSwitchedOnAgain) {
    HookRecorder& idle = Add('d', "idle");
    world.Step();
    // Counts are compared with their earlier values, so whatever else the world registers doesn't
    // matter.
    const std::size_t frameCount = world.GetEngine().EveryFrameCount();
    const std::size_t stepCount = world.GetEngine().PhysicsStepCount();

    idle.SetTicking(false);
    journal.clear();
    world.Step(3);
    EXPECT_THAT(journal, IsEmpty());
    // The count itself drops by one, so an idle component is taken off the list rather than called
    // and ignored.
    EXPECT_EQ(world.GetEngine().EveryFrameCount(), frameCount - 1);
    EXPECT_EQ(world.GetEngine().PhysicsStepCount(), stepCount - 1);

    idle.SetTicking(true);
    world.Step();
    EXPECT_THAT(journal, ElementsAre("idle.PhysicsStep", "idle.EveryFrame", "idle.AfterEveryFrame"));
}

TEST_F(UpdateOrderTest, SwitchedOffWhileDisabledItStaysSilentWhenEnabledAgain) {
    HookRecorder& idle = Add('d', "idle");
    world.Step();
    idle.SetEnabled(false);
    // Switching off while disabled must be remembered: enabling again may not put the component
    // back on the per-frame lists.
    idle.SetTicking(false);
    idle.SetEnabled(true);
    journal.clear();
    world.Step();
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_FALSE(idle.IsTicking());
}

TEST_F(UpdateOrderTest, SwitchedOnByAnEarlierBandItRunsInThatPassAndOnlyOnce) {
    HookRecorder& input = Add('i', "input");
    HookRecorder& held = Add('u', "held");
    world.Step();
    held.SetTicking(false);
    // Input's band comes before UI, so held is back on in time for its turn in the same pass.
    input.OnHook("EveryFrame", [&] { held.SetTicking(true); });
    journal.clear();
    world.Step();
    EXPECT_THAT(Take("EveryFrame"), ElementsAre("input", "held"));

    // By now held has had its call in this pass. Leaving and rejoining must not earn it a second
    // one.
    held.OnHook("EveryFrame", [&] {
        held.SetTicking(false);
        held.SetTicking(true);
    });
    world.Step();
    EXPECT_THAT(Take("EveryFrame"), ElementsAre("input", "held")) << "switched off and on after its call";
}

}  // namespace
}  // namespace ballpoint
