/*
 * Checks how a controller's name picks an entry from the helper's offset table, and how that entry
 * shifts the controller model. The lookup tests fill the table and query it on a helper that is
 * still inactive. The others activate the helper and let world steps carry the name of a connected
 * controller to it, then compare the model's local pose with its authored start.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathPrint.h"
#include "engine/xr/SimulatedBackend.h"
#include "engine/xr/XRModule.h"
#include "input/InputBridge.h"
#include "rig/ControllerOffsetHelper.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

// Neither start value is zero, so an offset that replaced the authored pose instead of being added
// to it would be noticed.
constexpr Vector3 START_POSITION{0.1f, 0.2f, 0.3f};
constexpr Vector3 START_ANGLES{0, 10, 0};

// An input bridge reading simulated controllers, and a controller model with the offset helper.
struct OffsetWorld {
    OffsetWorld() {
        backend = world.GetEngine().AddModule(std::make_unique<XRModule>(std::make_unique<SimulatedBackend>()))
                      .BackendAs<SimulatedBackend>();
        world.SpawnWith<InputBridge>("InputBridge");
        SceneObject& object = world.Spawn("ControllerModel");
        // Left inactive so that a test can set the hand and the authored entries before the helper
        // wakes. Tests that need it running activate the object themselves.
        object.SetActive(false);
        object.GetTransform().SetLocalPosition(START_POSITION);
        object.GetTransform().SetLocalEulerAngles(START_ANGLES);
        helper = &object.AddComponent<ControllerOffsetHelper>();
    }
    Transform& Model() const { return helper->GetTransform(); }

    TestWorld world{1.0f / 72.0f};
    SimulatedBackend* backend = nullptr;
    ControllerOffsetHelper* helper = nullptr;
};

struct NameRow {
    const char* name;
    const char* controller;
    // The entry of the fixed table that matches, if any.
    std::optional<std::string> entry;
    friend void PrintTo(const NameRow& row, std::ostream* out) { *out << row.name; }
};

class OffsetNames : public ::testing::TestWithParam<NameRow> {};

// The first entry whose name begins the controller's name is the one.
TEST_P(OffsetNames, FindTheirOffsets) {
    const NameRow& row = GetParam();
    OffsetWorld offsets;
    // The object is never activated in this test, so the table has to be filled by hand before the
    // lookup.
    offsets.helper->DefineControllerOffsets();
    const auto found = offsets.helper->GetControllerOffset(row.controller);
    // Stops the test unless both are present or both are absent, which makes it valid to
    // dereference the row's entry below.
    ASSERT_EQ(found.has_value(), row.entry.has_value());
    if (found) {
        EXPECT_EQ(found->ControllerName, *row.entry);
    }
}

// "OpenVR Controller(Oculus Quest2) - Right" begins with two entries, the Quest one and plain
// "OpenVR Controller", so the longer one has to come first in the table. The Vive name fails the
// longer entry and falls through to the shorter. Matching is by prefix only: a known name further
// inside the text finds nothing.
INSTANTIATE_TEST_SUITE_P(
    Names, OffsetNames,
    ::testing::Values(NameRow{"QuestUnderTheOtherRuntime", "OpenVR Controller(Oculus Quest2) - Right",
                              "OpenVR Controller(Oculus Quest"},
                      NameRow{"OtherRuntime", "OpenVR Controller(Vive Controller MV) - Left", "OpenVR Controller"},
                      NameRow{"Touch", "Oculus Touch Controller - Right", "Oculus Touch Controller"},
                      NameRow{"NameInsideIsNoPrefix", "Left Oculus Touch Controller", std::nullopt},
                      NameRow{"Unknown", "Touch Controller - Right", std::nullopt},
                      NameRow{"Empty", "", std::nullopt}),
    [](const ::testing::TestParamInfo<NameRow>& row) { return std::string(row.param.name); });

struct MoveRow {
    const char* name;
    const char* controller;
    ControllerHand hand;
    Vector3 moved;
    Vector3 turned;
    friend void PrintTo(const MoveRow& row, std::ostream* out) { *out << row.name; }
};

class ControllerModels : public ::testing::TestWithParam<MoveRow> {};

// Once the controller is known its model moves by its hand's offsets, once.
TEST_P(ControllerModels, MoveByTheirOffsetsOnce) {
    const MoveRow& row = GetParam();
    OffsetWorld offsets;
    // The device is connected as the right one in every row. The row's hand goes only to the
    // helper, so the offsets must follow the helper's setting and not the device's side.
    offsets.backend->AddController(Handedness::Right, row.controller);
    offsets.helper->ControllerHand = row.hand;
    // Authored entries give way to the fixed table.
    offsets.helper->ControllerOffsets = {ControllerOffset{row.controller, {1, 1, 1}, {1, 1, 1}, {90, 0, 0}, {90, 0, 0}}};
    offsets.helper->Owner().SetActive(true);
    offsets.world.Step(3);

    EXPECT_EQ(offsets.helper->thisControllerModel, row.controller);
    const Vector3 position = offsets.Model().LocalPosition();
    EXPECT_LT(Vector3::Distance(position, START_POSITION + row.moved), 1e-5f) << position;
    const Vector3 angles = offsets.Model().LocalEulerAngles();
    // The turn is added per Euler angle: (0, 10, 0) plus (40, 0, 0) gives (40, 10, 0).
    EXPECT_LT(Vector3::Distance(angles, START_ANGLES + row.turned), 1e-3f) << angles;
    // The single authored entry is gone and the three fixed ones stand in its place. Had it been
    // used, the model would have moved by a whole unit on each axis.
    EXPECT_EQ(offsets.helper->ControllerOffsets.size(), 3u);

    // Announces the same controller again. A second move would take the right hand's x from 0.0925
    // to 0.085, far outside the tolerance.
    offsets.helper->OnControllerFound();
    offsets.world.Step(5);
    EXPECT_LT(Vector3::Distance(offsets.Model().LocalPosition(), START_POSITION + row.moved), 1e-5f) << "not again";
}

// The two hands differ only in the sign of x: from 0.1 the right model goes to 0.0925 and the left
// to 0.1075. With no hand, or with a name that is not in the table, the model keeps its authored
// pose.
INSTANTIATE_TEST_SUITE_P(
    Models, ControllerModels,
    ::testing::Values(MoveRow{"RightHand", "OpenVR Controller(Oculus Quest2) - Right", ControllerHand::Right,
                              {-0.0075f, -0.005f, -0.0525f}, {40, 0, 0}},
                      MoveRow{"LeftHand", "OpenVR Controller(Oculus Quest2) - Right", ControllerHand::Left,
                              {0.0075f, -0.005f, -0.0525f}, {40, 0, 0}},
                      MoveRow{"NoHand", "OpenVR Controller(Oculus Quest2) - Right", ControllerHand::None, {}, {}},
                      MoveRow{"TouchMovesNothing", "Oculus Touch Controller - Right", ControllerHand::Right, {}, {}},
                      MoveRow{"UnknownStaysAsAuthored", "Wand Controller - Right", ControllerHand::Right, {}, {}}),
    [](const ::testing::TestParamInfo<MoveRow>& row) { return std::string(row.param.name); });

TEST(ControllerOffsetHelperTest, WaitsForAControllerToConnect) {
    OffsetWorld offsets;
    offsets.helper->Owner().SetActive(true);
    offsets.world.Step(10);
    EXPECT_EQ(offsets.helper->thisControllerModel, "");
    // Compared exactly, since nothing may have touched the position yet.
    EXPECT_EQ(offsets.Model().LocalPosition(), START_POSITION);
    // A left device is used on purpose. The helper's hand was never set here, so its default
    // decides which offsets apply.
    offsets.backend->AddController(Handedness::Left, "OpenVR Controller - Left");
    offsets.world.Step(3);
    EXPECT_EQ(offsets.helper->thisControllerModel, "OpenVR Controller - Left");
    EXPECT_LT(Vector3::Distance(offsets.Model().LocalPosition(), START_POSITION + Vector3{-0.0075f, -0.005f, -0.0525f}),
              1e-5f)
        << "the right hand's offsets, as the helper's hand says";
}

}  // namespace
}  // namespace ballpoint
