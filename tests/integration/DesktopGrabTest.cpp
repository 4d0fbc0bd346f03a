#include <gtest/gtest.h>

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/core/SceneQuery.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Key.h"
#include "engine/xr/DesktopEmulatorBackend.h"
#include "engine/xr/DesktopInputState.h"
#include "engine/xr/DesktopKeyMap.h"
#include "interaction/Grabbable.h"
#include "interaction/Grabber.h"
#include "flow/LevelManager.h"
#include "props/HintCube.h"
#include "tests/integration/DesktopPlayer.h"
#include "tests/integration/DesktopSession.h"
#include "tests/integration/LevelSession.h"

namespace ballpoint {
namespace {

// Free mode played with keyboard and mouse: the right mouse button closes the active (right) hand
// on what it touches, moving the mouse carries it, a flick and a release throw it.
TEST(DesktopGrabTest, TheGripButtonGrabsTheMouseCarriesAndAFlickThrows) {
    auto backend = std::make_unique<DesktopEmulatorBackend>();
    DesktopEmulatorBackend& emulator = *backend;
    LevelSession session(std::move(backend));
    ASSERT_TRUE(session.Load("Freemode"));
    TestWorld& world = session.World();
    DesktopInputState input;
    emulator.SetInput(input);
    world.Step(3);

    Grabber* hand = nullptr;
    for (Grabber* grabber : FindAll<Grabber>()) {
        if (grabber->HandSide == ControllerHand::Right) hand = grabber;
    }
    ASSERT_NE(hand, nullptr);
    // A crate floating at the hand, within its reach and just clear of its solid sphere, as a
    // person would put the hand on one.
    SceneObject& crateObject = SceneObject::Create("Crate");
    crateObject.SetActive(false);
    const Vector3 atTheHand{0, 0.055f, 0};
    crateObject.GetTransform().SetPosition(hand->GetTransform().Position() + atTheHand);
    crateObject.AddComponent<BoxCollider>().SetSize({0.05f, 0.05f, 0.05f});
    crateObject.AddComponent<RigidBody>().SetUseGravity(false);
    Grabbable& crate = crateObject.AddComponent<Grabbable>();
    crateObject.SetActive(true);
    world.Step(2);

    input.SetHeld(DesktopMouseButton::Right, true);
    emulator.SetInput(input);
    world.Step(2);
    ASSERT_TRUE(crate.BeingHeld) << "the grip grabs what the hand touches";
    EXPECT_EQ(hand->HeldGrabbable.Get(), &crate);

    // Half way to the window's right edge.
    const Vector3 before = crate.GetTransform().Position();
    for (int i = 1; i <= 20; ++i) {
        input.mouse = {0.5f * static_cast<float>(i) / 20.0f, 0};
        emulator.SetInput(input);
        world.Step();
    }
    world.Step(36);
    const Vector3 carried = crate.GetTransform().Position() - before;
    EXPECT_GT(carried.x, 0.15f) << "the mouse carried it to the right";
    EXPECT_LT(Vector3::Distance(crate.GetTransform().Position(), hand->GetTransform().Position() + atTheHand), 0.01f)
        << "it keeps its place in the hand";

    // A flick to the left and the button let go while the hand still moves.
    for (int i = 1; i <= 6; ++i) {
        input.mouse = {0.5f - 0.1f * static_cast<float>(i), 0};
        if (i == 6) input.SetHeld(DesktopMouseButton::Right, false);
        emulator.SetInput(input);
        world.Step();
    }
    EXPECT_FALSE(crate.BeingHeld);
    EXPECT_LT(crate.GetComponent<RigidBody>()->Velocity().x, -2.0f) << "thrown the way the hand went";
}

// In Level8 the right button takes the block off its stand, the mouse and the wheel carry it into
// the pulsing hint, which goes out, and let go the block stays there.
TEST(DesktopGrabTest, TheBlockIsCarriedIntoItsHintWithTheMouse) {
    LevelManager::currentLevel.reset();
    DesktopSession desktop;
    ASSERT_TRUE(desktop.session.Load("Level8"));
    DesktopPlayer player(desktop.session, desktop.emulator);
    player.Wait(72);
    const HintCube* hint = FindFirst<HintCube>();
    ASSERT_TRUE(hint && hint->requiredCube);
    const Transform& block = hint->requiredCube->GetTransform();
    const Vector3 target = hint->GetTransform().Position();

    // From where the player stands the hint is beyond a hand's reach and above the view: the
    // player crouches and looks up a little first.
    const auto holdFor = [&](DesktopAction action, int frames) {
        const Key key = KeyFromName(DesktopKeyName(DesktopKeyMap::KeyFor(action)));
        player.Hold(key, true);
        player.Wait(frames);
        player.Hold(key, false);
    };
    holdFor(DesktopAction::MoveDown, 22);
    holdFor(DesktopAction::LookUp, 18);
    player.Grab(block);
    ASSERT_TRUE(block.Owner().GetComponent<Grabbable>()->BeingHeld);
    player.MoveTipTo(player.Fingertip() + (target - block.Position()), 60);
    player.LetGo();
    player.Wait(10);
    EXPECT_FALSE(hint->Owner().ActiveSelf()) << "the hint went out";
    EXPECT_LT(Vector3::Distance(block.Position(), hint->GetTransform().Position()), 0.01f);
}

}  // namespace
}  // namespace ballpoint
