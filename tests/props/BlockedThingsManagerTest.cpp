/*
 * Checks that one call to SetItems switches a whole set of level items between usable and locked,
 * together with the materials they show. Items builds a world with two grabbables, two push
 * buttons, a rubber and a slider, and hands them to the manager. It also keeps a pointer to each
 * renderer that should change, so the tests can compare materials by identity. One test runs the
 * full round trip twice, the other removes objects and looks beforehand.
 */
#include "props/BlockedThingsManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "drawing/Rubber.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "interaction/Grabbable.h"
#include "interaction/Slider.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/PushButton.h"
#include "ui/HoverButton.h"

namespace ballpoint {
namespace {

// Each call makes a distinct material, and the tests compare pointers, so two looks can never be
// mistaken for each other.
std::shared_ptr<Material> Look(const char* name) { return std::make_shared<Material>(name); }

MeshRenderer& RendererOn(SceneObject& object, const std::shared_ptr<Material>& look) {
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetSharedMaterial(look);
    return renderer;
}

// A level's lockable items, each with its look on the object the manager is to recolour, and a
// decoy renderer where it must not look.
struct Items {
    // Runs after the member initialisers, so the manager and its materials already exist and can
    // be used as the starting looks below.
    Items() {
        world.GetEngine().AddModule(std::make_unique<PhysicsModule>());
        for (int i = 0; i < 2; ++i) {
            SceneObject& item = world.Spawn(i == 0 ? "Block" : "Plank");
            item.AddComponent<BoxCollider>();
            // Kinematic, so gravity does not move the items.
            item.AddComponent<RigidBody>().SetKinematic(true);
            grabbables[i] = &item.AddComponent<Grabbable>();
            // The first renderer below the item, not on it.
            itemLooks[i] = &RendererOn(SceneObject::Create("Shape", &item.GetTransform()), manager->cubeUnblocked);
            // Created after Shape, so a search through the children in order meets Shape first. A
            // manager that recoloured every renderer would change this one too.
            RendererOn(SceneObject::Create("Decal", &item.GetTransform()), decoy);

            SceneObject& buttonObject = world.Spawn(i == 0 ? "ShapeButton" : "ResetButton");
            // The buttons stand 0.2 apart on x, at 0 and 0.2, so they do not share a position.
            buttonObject.GetTransform().SetPosition({0.2f * static_cast<float>(i), 1, 0});
            buttons[i] = &AddPushButton(buttonObject);
            // A button's look sits on its moving part, not on the object that was spawned for it.
            buttonLooks[i] = &RendererOn(buttons[i]->movingPart->Owner(), manager->buttonUnblocked);
        }
        SceneObject& rubberObject = world.Spawn("Rubber");
        rubber = &rubberObject.AddComponent<Rubber>();
        rubberLook = &RendererOn(SceneObject::Create("Tip", &rubberObject.GetTransform()), manager->rubberUnblocked);

        SceneObject& knob = world.Spawn("Knob");
        slider = &knob.AddComponent<Slider>();
        sliderCollider = &knob.AddComponent<BoxCollider>();
        // The collider and the renderer are both on the knob itself, unlike the other items, whose
        // renderers are on another object.
        sliderCollider->SetTrigger(true);
        sliderLook = &RendererOn(knob, manager->sliderUnblocked);

        manager->grabbableToBlock = {grabbables[0], grabbables[1]};
        manager->buttonsToBlock = {buttons[0], buttons[1]};
        manager->rubber = rubber;
        manager->ballSpeedSlider = slider;
    }

    // Declaration order matters: the manager's initialiser spawns into world, so world has to be
    // constructed first.
    TestWorld world;
    std::shared_ptr<Material> decoy = Look("Decoy");
    // Builds the manager with its materials before the constructor body runs. There is no separate
    // locked look for the rubber or the slider here; they borrow those of the items and the
    // buttons.
    BlockedThingsManager* manager = [this] {
        BlockedThingsManager& m = world.SpawnWith<BlockedThingsManager>("BlockedThings");
        m.cubeUnblocked = Look("CubeUnblocked");
        m.cubeBlocked = Look("CubeBlocked");
        m.rubberUnblocked = Look("RubberUnblocked");
        m.buttonUnblocked = Look("ButtonUnblocked");
        m.buttonBlocked = Look("ButtonBlocked");
        m.sliderUnblocked = Look("SliderUnblocked");
        return &m;
    }();
    Grabbable* grabbables[2] = {};
    MeshRenderer* itemLooks[2] = {};
    HoverButton* buttons[2] = {};
    MeshRenderer* buttonLooks[2] = {};
    Rubber* rubber = nullptr;
    MeshRenderer* rubberLook = nullptr;
    Slider* slider = nullptr;
    BoxCollider* sliderCollider = nullptr;
    MeshRenderer* sliderLook = nullptr;
};

// Locked: nothing can be used and each shows its locked look (the rubber the items', the slider the
// buttons'); unlocked again: all usable with their usable looks. Twice over, so that a second
// round trip finds what the first one left.
TEST(BlockedThingsManagerTest, LockingAndUnlockingSwitchesEveryItemAndItsLook) {
    Items items;
    BlockedThingsManager& m = *items.manager;
    // The second round starts from the state that unlocking left, so a look or a switch that was
    // not fully put back would show up there.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        m.SetItems(false);
        EXPECT_FALSE(m.ItemsEnabled());
        for (int i = 0; i < 2; ++i) {
            EXPECT_FALSE(items.grabbables[i]->IsEnabled());
            EXPECT_FALSE(items.grabbables[i]->IsGrabbable());
            EXPECT_EQ(items.itemLooks[i]->SharedMaterial(), m.cubeBlocked);
            EXPECT_FALSE(items.buttons[i]->IsEnabled());
            EXPECT_EQ(items.buttonLooks[i]->SharedMaterial(), m.buttonBlocked);
        }
        EXPECT_FALSE(items.rubber->IsEnabled());
        // The rubber takes the cubes' locked material but returns to its own usable one, which is
        // why the two directions are checked against different owners.
        EXPECT_EQ(items.rubberLook->SharedMaterial(), m.cubeBlocked);
        // Locking the slider works through its collider alone; the component stays enabled, as the
        // next check shows.
        EXPECT_FALSE(items.sliderCollider->IsEnabled()) << "the knob can be neither touched nor grabbed";
        EXPECT_TRUE(items.slider->IsEnabled()) << "the slider itself keeps reading its knob";
        EXPECT_EQ(items.sliderLook->SharedMaterial(), m.buttonBlocked);

        m.SetItems(true);
        EXPECT_TRUE(m.ItemsEnabled());
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(items.grabbables[i]->IsGrabbable());
            EXPECT_EQ(items.itemLooks[i]->SharedMaterial(), m.cubeUnblocked);
            EXPECT_TRUE(items.buttons[i]->IsEnabled());
            EXPECT_EQ(items.buttonLooks[i]->SharedMaterial(), m.buttonUnblocked);
        }
        EXPECT_TRUE(items.rubber->IsEnabled());
        EXPECT_EQ(items.rubberLook->SharedMaterial(), m.rubberUnblocked);
        EXPECT_TRUE(items.sliderCollider->IsEnabled());
        EXPECT_EQ(items.sliderLook->SharedMaterial(), m.sliderUnblocked);
    }
    for (int i = 0; i < 2; ++i) {
        // Goes from the grabbable to its object and down to the Decal child. After two round trips
        // the decoy must still be the very same material.
        EXPECT_EQ(items.grabbables[i]->Owner().GetTransform().Find("Decal")->Owner().GetComponent<MeshRenderer>()->SharedMaterial(),
                  items.decoy)
            << "only the first renderer takes the look";
    }
}

// Lists with destroyed entries, no rubber and no looks: the rest is still switched and no look
// is replaced by nothing.
TEST(BlockedThingsManagerTest, GoneItemsAndMissingLooksAreSkipped) {
    Items items;
    BlockedThingsManager& m = *items.manager;
    // The manager's lists and its rubber field are not cleared, so SetItems runs into entries
    // whose objects have already gone. Index 0 is destroyed so that a live entry follows each dead
    // one: stopping at the first gap would leave index 1 unlocked.
    DestroyImmediate(items.grabbables[0]->Owner());
    DestroyImmediate(items.buttons[0]->Owner());
    DestroyImmediate(items.rubber->Owner());
    // Taken before locking, as this is the look that must remain when there is no locked material
    // to put on.
    const std::shared_ptr<Material> shownLook = items.itemLooks[1]->SharedMaterial();
    m.cubeBlocked = nullptr;
    m.buttonBlocked = nullptr;

    m.SetItems(false);
    EXPECT_FALSE(items.grabbables[1]->IsEnabled());
    EXPECT_FALSE(items.buttons[1]->IsEnabled());
    EXPECT_FALSE(items.sliderCollider->IsEnabled());
    EXPECT_EQ(items.itemLooks[1]->SharedMaterial(), shownLook);
    // The slider borrows the buttons' locked look, which is null here, so it keeps its usable one
    // even though its collider was switched off.
    EXPECT_EQ(items.sliderLook->SharedMaterial(), m.sliderUnblocked);
}

}  // namespace
}  // namespace ballpoint
