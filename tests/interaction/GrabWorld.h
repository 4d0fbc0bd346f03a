#pragma once

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/math/Vector3.h"
#include "interaction/GrabEnums.h"
#include "input/ControllerHand.h"
#include "tests/support/RowName.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {

class Grabbable;
class Grabber;
class InputBridge;
class RigidBody;

// A world for grabbing: physics, frames one physics step long (1/72 s), a switched-off input
// bridge whose buttons the test sets, and builders for hands and grabbable crates.
class GrabWorld {
public:
    static constexpr float STEP = 1.0f / 72.0f;

    GrabWorld();

    TestWorld world;
    InputBridge* input = nullptr;

    // A hand: a kinematic body with a trigger sphere of `reach` metres, its reach and its grabber.
    Grabber& Hand(ControllerHand side, Vector3 position, float reach = 0.1f);
    // A dynamic box of edge `size` with a grabbable of that physics mode.
    // `configure` runs before the crate is created, so that the grabbable's creation sees what it
    // sets (receivers, the authored hand pose, the body's settings).
    Grabbable& Crate(std::string name, Vector3 position, GrabPhysics physics = GrabPhysics::Velocity,
                     float size = 0.1f, const std::function<void(Grabbable&)>& configure = {});
    // A static floor whose top is at `height`.
    void Floor(float height);

    // The hand's grip (and its down edge, for one frame, when it rises from 0).
    void Grip(ControllerHand side, float value);
    void Trigger(ControllerHand side, float value);
    // Clears every down and up edge: the next frame has none.
    void ClearEdges();
    void Step(int frames = 1);
    void StepSeconds(double seconds);

private:
    float _previousGrip[2] = {0, 0};
};

// Component-wise within tolerance, printing both when not.
::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance);

}  // namespace ballpoint
