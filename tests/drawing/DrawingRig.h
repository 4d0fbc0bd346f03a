#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/Vector3.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {

class DrawAndGrabManager;
class DrawingSphere;
class HandTrackingSystem;
class HoverButton;
class InputBridge;
class LevelManager;
class MeshRenderer;
class PlayerVR;
class Prefab;
class TextLabel;

// A piece template like the authored ones: a DrawingSphere on a root on the "Drawing" layer, a
// mesh renderer with "_MainColor" on a child.
// Component-wise within tolerance, printing both when not.
::testing::AssertionResult IsNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f);

std::shared_ptr<Prefab> MakePieceTemplate(const std::string& name);

// Lets copies of templates keep their mesh renderers while the render layer registers none.
void EnsureRenderersCopy();

// A level scene cut down to what stroke drawing talks to: table, rig with fingertips, a hand-tracking
// system whose own frame is off (the tests set what it would measure), a disabled input bridge whose
// triggers the test sets, a level controller with paint, and the
// manager with its two buttons and labels. Positions are world positions; the table sits at the
// origin.
class DrawingRig {
public:
    explicit DrawingRig(float paint = 100);
    ~DrawingRig();

    TestWorld world;
    std::shared_ptr<Prefab> capsule;
    std::shared_ptr<Prefab> cube;
    SceneObject* table = nullptr;
    HandTrackingSystem* hands = nullptr;
    PlayerVR* player = nullptr;
    Transform* rightTip = nullptr;
    Transform* leftTip = nullptr;
    InputBridge* input = nullptr;
    LevelManager* level = nullptr;
    HoverButton* shapeButton = nullptr;
    HoverButton* pinchButton = nullptr;
    TextLabel* shapeLabel = nullptr;
    TextLabel* pinchLabel = nullptr;
    DrawAndGrabManager* manager = nullptr;

    void SetPaint(float paint);
    float Paint() const;
    // Both the controller tip point and the tracked index position.
    void MoveRight(Vector3 position);
    void MoveLeft(Vector3 position);
    // The switch as the hand-tracking system makes it when the runtime reports tracked hands.
    void SwitchToTrackedHands();
    // Runs the button's down listeners after its delay, as an accepted press does.
    void Press(HoverButton& button);

    int SegmentCount() const;
    std::vector<DrawingSphere*> Pieces() const;
    MeshRenderer* PieceRenderer(int index) const;
};

}  // namespace ballpoint
