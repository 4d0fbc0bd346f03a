/*
 * Builds the small physics world the grab tests run in and feeds it hand input. Tests set grips
 * and triggers between frames, and these setters work out the press and release edges that a
 * device would report. Step then runs a frame and clears the edges, so each is seen once.
 */
#include "tests/interaction/GrabWorld.h"

#include <memory>
#include <sstream>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/RigidBody.h"
#include "input/InputBridge.h"
#include "interaction/Grabbable.h"
#include "interaction/Grabber.h"
#include "tests/interaction/GrabBuilders.h"

namespace ballpoint {

GrabWorld::GrabWorld() : world(STEP, STEP) {
    world.GetEngine().AddModule(std::make_unique<PhysicsModule>());
    SceneObject& bridgeObject = world.Spawn("InputBridge");
    // The object stays inactive until the bridge is disabled, so the bridge never gets to run and
    // overwrite the values a test sets.
    bridgeObject.SetActive(false);
    input = &bridgeObject.AddComponent<InputBridge>();
    input->SetEnabled(false);
    bridgeObject.SetActive(true);
}

Grabber& GrabWorld::Hand(ControllerHand side, Vector3 position, float reach) {
    return SpawnHand(side, position, reach);
}

Grabbable& GrabWorld::Crate(std::string name, Vector3 position, GrabPhysics physics, float size,
                            const std::function<void(Grabbable&)>& configure) {
    SceneObject& crate = world.Spawn(std::move(name));
    crate.SetActive(false);
    crate.GetTransform().SetPosition(position);
    crate.AddComponent<BoxCollider>().SetSize({size, size, size});
    crate.AddComponent<RigidBody>();
    Grabbable& grabbable = crate.AddComponent<Grabbable>();
    grabbable.GrabPhysics = physics;
    // Runs after the defaults are in place, so it can override them, and before activation.
    if (configure) configure(grabbable);
    crate.SetActive(true);
    return grabbable;
}

void GrabWorld::Floor(float height) {
    SceneObject& floor = world.Spawn("Floor");
    // The box is 1 m thick and placed by its centre: for height 0 it fills y from -1 to 0.
    floor.GetTransform().SetPosition({0, height - 0.5f, 0});
    floor.AddComponent<BoxCollider>().SetSize({20, 1, 20});
}

void GrabWorld::Grip(ControllerHand side, float value) {
    const int i = side == ControllerHand::Left ? 0 : 1;
    // Down only when the value crosses the threshold since the last call. A second call with the
    // same closed value before the frame runs takes the edge away again.
    const bool down = _previousGrip[i] <= input->DownThreshold() && value > input->DownThreshold();
    (i == 0 ? input->LeftGrip : input->RightGrip) = value;
    (i == 0 ? input->LeftGripDown : input->RightGripDown) = down;
    _previousGrip[i] = value;
}

void GrabWorld::Trigger(ControllerHand side, float value) {
    const bool left = side == ControllerHand::Left;
    float& current = left ? input->LeftTrigger : input->RightTrigger;
    (left ? input->LeftTriggerDown : input->RightTriggerDown) = current <= input->DownThreshold() && value > input->DownThreshold();
    (left ? input->LeftTriggerUp : input->RightTriggerUp) = current > input->DownThreshold() && value <= input->DownThreshold();
    current = value;
}

void GrabWorld::ClearEdges() {
    input->LeftGripDown = input->RightGripDown = false;
    input->LeftTriggerDown = input->RightTriggerDown = false;
    input->LeftTriggerUp = input->RightTriggerUp = false;
}

void GrabWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        world.Step();
        // With several frames, only the first sees the edges.
        ClearEdges();
    }
}

void GrabWorld::StepSeconds(double seconds) {
    // Runs whole frames: 0.3 s is 21.6 frames, so 22 are run.
    const double until = world.GameTime() + seconds;
    while (world.GameTime() < until - 1e-9) Step();
}

::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance) {
    // Measures the straight-line distance, so errors on several axes add up: 0.04 off on two axes
    // counts as about 0.057.
    if (Vector3::Distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
    std::ostringstream text;
    text << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is "
         << Vector3::Distance(actual, expected) << " from (" << expected.x << ", " << expected.y << ", "
         << expected.z << ")";
    return ::testing::AssertionFailure() << text.str();
}

}  // namespace ballpoint
