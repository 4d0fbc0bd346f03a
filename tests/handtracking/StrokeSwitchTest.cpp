/*
 * Checks that changing between controllers and tracked hands in the middle of a stroke cuts the
 * stroke instead of bridging the two fingertips. The fixture adds a level, a table and a draw
 * manager to the hands rig, and sends one press or move to whichever input a flag names. The same
 * test body therefore runs in both directions, and it tells strokes apart by counting the children
 * of the manager's root.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "drawing/DrawAndGrabManager.h"
#include "engine/content/Prefab.h"
#include "engine/core/Transform.h"
#include "flow/LevelManager.h"
#include "handtracking/HandTrackingSystem.h"
#include "input/InputBridge.h"
#include "rig/PlayerVR.h"
#include "tests/drawing/DrawingRig.h"
#include "tests/handtracking/HandsRig.h"

namespace ballpoint {
namespace {

// The hands rig with stroke drawing in draw mode, paint, and a controller fingertip for the right hand.
struct DrawingHands {
    explicit DrawingHands(bool startWithHands) : rig(startWithHands) {
        EnsureRenderersCopy();
        // The current level is static and outlives a single test, so one left by an earlier test
        // is dropped before this world spawns its own.
        LevelManager::currentLevel.reset();
        capsule = MakePieceTemplate("CapsulePiece");
        table = &rig.grab.world.Spawn("Table");
        controllerTip = &rig.grab.world.Spawn("RightControllerTip").GetTransform();
        controllerTip->SetPosition(HandsRig::RIGHT_IN_VIEW + Vector3{0, 0.1f, 0});
        rig.player->rightIndexFingerTip = controllerTip;
        level = &rig.grab.world.SpawnWith<LevelManager>("LevelManager");
        SceneObject& managerObject = rig.grab.world.Spawn("DrawManager");
        // Inactive while its references and templates are set, so the manager wakes fully
        // configured.
        managerObject.SetActive(false);
        manager = &managerObject.AddComponent<DrawAndGrabManager>();
        manager->handTrackingSystem = rig.hands;
        manager->table = &table->GetTransform();
        manager->capsuleTemplate = capsule;
        manager->cubeTemplate = capsule;
        manager->drawMode = true;
        managerObject.SetActive(true);
        rig.Step();
        level->paintingCapacity = 100;
    }

    int Segments() const { return manager->Root()->ChildCount(); }
    // Only the named input changes. A trigger or pinch already held on the other input stays held.
    void Press(bool tracked, bool pressing) {
        if (tracked) {
            rig.Pinch(Handedness::Right, pressing ? 1.0f : 0.0f, pressing);
        } else {
            rig.grab.input->RightTrigger = pressing ? 1.0f : 0.0f;
        }
    }
    // The offset counts from the fixed starting place, not from the last position, so calls do not
    // add up. Moving by {0.1, 0, 0} puts the tracked hand's root at {0.3, 1.3, 0.4} and the
    // controller tip, which starts 0.1 higher, at {0.3, 1.4, 0.4}.
    void Move(bool tracked, Vector3 by) {
        if (tracked) {
            rig.PlaceHand(Handedness::Right, HandsRig::RIGHT_IN_VIEW + by);
        } else {
            controllerTip->SetPosition(HandsRig::RIGHT_IN_VIEW + Vector3{0, 0.1f, 0} + by);
        }
    }

    // The raw pointers below lead into this rig's world and are valid only as long as it is.
    HandsRig rig;
    std::shared_ptr<Prefab> capsule;
    SceneObject* table = nullptr;
    Transform* controllerTip = nullptr;
    LevelManager* level = nullptr;
    DrawAndGrabManager* manager = nullptr;
};

struct StrokeRow {
    // Names the direction of the switch; PrintTo makes GoogleTest print it instead of the row's
    // raw bytes.
    const char* name;
    bool fromHands;
    friend void PrintTo(const StrokeRow& row, std::ostream* out) { *out << row.name; }
};

class MidStrokeSwitch : public ::testing::TestWithParam<StrokeRow> {};

// Switching in the middle of a stroke ends it; pressing on with the new way starts a new stroke
// where the new fingertip is, joined to nothing.
TEST_P(MidStrokeSwitch, EndsTheStrokeAndTheNewWayStartsAFreshOne) {
    const bool fromHands = GetParam().fromHands;
    DrawingHands scene(fromHands);
    scene.Press(fromHands, true);
    scene.rig.Step();
    scene.Move(fromHands, {0.1f, 0, 0});
    scene.rig.Step();
    ASSERT_EQ(scene.Segments(), 1);
    ASSERT_TRUE(scene.manager->lastDrawPointRight);

    scene.rig.UseHands(!fromHands);
    // The old input is never released, and the new one is pressed before the next step, so switch
    // and press fall in the same frame. A manager that carried the old point over would add a
    // second segment here.
    scene.Press(!fromHands, true);
    scene.rig.Step();
    EXPECT_EQ(scene.Segments(), 1) << "no segment joins the old stroke to the new one";
    ASSERT_TRUE(scene.manager->lastDrawPointRight);
    const Vector3 start = scene.manager->lastDrawPointRight->Position();
    EXPECT_TRUE(IsNear(start, scene.rig.player->GetIndexTipPosition(ControllerHand::Right)));
    // Moves the input now in use, so the count can only reach 2 if the new stroke draws from its
    // own start.
    scene.Move(!fromHands, {0, 0, 0.05f});
    scene.rig.Step();
    EXPECT_EQ(scene.Segments(), 2) << "the new stroke grows";
}

INSTANTIATE_TEST_SUITE_P(Rows, MidStrokeSwitch,
                         ::testing::Values(StrokeRow{"ControllersToHands", false}, StrokeRow{"HandsToControllers", true}),
                         RowName{});

}  // namespace
}  // namespace ballpoint
