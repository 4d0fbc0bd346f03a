/*
 * Connects simulated controllers by name and checks which child model the selector leaves active.
 * A name travels from the simulated backend through the XR module and the input bridge to the
 * selector during a world step, so each test steps once after adding a controller. Models are
 * identified by their child index under the root.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/xr/SimulatedBackend.h"
#include "engine/xr/XRModule.h"
#include "input/InputBridge.h"
#include "rig/ControllerModelSelector.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

// Three controller models under the selector, the first one shown, as authored.
struct Models {
    Models() {
        backend = world.GetEngine().AddModule(std::make_unique<XRModule>(std::make_unique<SimulatedBackend>()))
                      .BackendAs<SimulatedBackend>();
        world.SpawnWith<InputBridge>("InputBridge");
        SceneObject& root = world.Spawn("Controllers");
        for (const char* name : {"Quest2", "Quest", "Rift"}) {
            SceneObject& model = world.Spawn(name, &root.GetTransform());
            // Only the first child starts active, so index 0 is shown before a controller
            // connects.
            model.SetActive(model.GetTransform().GetSiblingIndex() == 0);
        }
        selector = &root.AddComponent<ControllerModelSelector>();
        world.Step();
    }
    int Shown() const {
        // Stays -1 when no model is active. A second active model fails the check in the loop, but
        // the count goes on and the last index is returned.
        int shown = -1;
        const Transform& root = selector->GetTransform();
        for (int i = 0; i < root.ChildCount(); ++i) {
            if (!root.GetChild(i).Owner().ActiveSelf()) continue;
            EXPECT_EQ(shown, -1) << "one model at a time";
            shown = i;
        }
        return shown;
    }

    TestWorld world{1.0f / 72.0f};
    SimulatedBackend* backend = nullptr;
    ControllerModelSelector* selector = nullptr;
};

struct NameRow {
    const char* name;
    const char* controller;
    int shown;
    friend void PrintTo(const NameRow& row, std::ostream* out) { *out << row.name; }
};

class ModelNames : public ::testing::TestWithParam<NameRow> {};

// A controller that connects is announced, and the selector shows the model of its name.
TEST_P(ModelNames, ChooseTheModel) {
    const NameRow& row = GetParam();
    Models models;
    // Starting from index 1 makes the Quest2 row switch back to 0, and lets the row with an
    // unknown name prove that the shown model stays instead of falling back to the first.
    models.selector->EnableChildController(1);
    models.backend->AddController(Handedness::Right, row.controller);
    models.world.Step();
    EXPECT_EQ(models.Shown(), row.shown);
}

// A name can hold several known words, so the order of matching matters: "OCULUS QUEST 2
// Controller" gives 0 although it also contains "quest", and a name with both "Rift" and "quest"
// gives 1.
INSTANTIATE_TEST_SUITE_P(
    Names, ModelNames,
    ::testing::Values(NameRow{"Quest2AnyCase", "OCULUS QUEST 2 Controller", 0}, NameRow{"Quest", "Oculus Quest Touch", 1},
                      NameRow{"QuestWinsOverRift", "Rift controller of the quest", 1},
                      NameRow{"Rift", "Oculus Rift S Controller", 2},
                      NameRow{"NothingKnownKeepsTheShownOne", "Wand Controller", 1}),
    [](const ::testing::TestParamInfo<NameRow>& row) { return std::string(row.param.name); });

TEST(ControllerModelSelectorTest, WhileDisabledItHearsNothing) {
    Models models;
    models.selector->SetEnabled(false);
    models.backend->AddController(Handedness::Right, "Oculus Rift S Controller");
    models.world.Step();
    // The Rift name would have given 2 had the selector been listening.
    EXPECT_EQ(models.Shown(), 0);
    models.selector->SetEnabled(true);
    models.backend->AddController(Handedness::Left, "Oculus Rift S Controller");
    models.world.Step();
    EXPECT_EQ(models.Shown(), 2);
    EXPECT_EQ(models.selector->disableIndex, 2);
}

}  // namespace
}  // namespace ballpoint
