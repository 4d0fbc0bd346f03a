/*
 * Builds the level scene that drawing tests run in and gives them short ways to act on it and read
 * the result. The constructor makes the templates and the scene's other objects first and the
 * manager last, because the manager is handed several of them. Tests then move fingertips, press
 * buttons and step the world, and find what was drawn below the manager's root.
 */
#include "tests/drawing/DrawingRig.h"

#include <cmath>

#include "engine/math/MathPrint.h"

#include "drawing/DrawAndGrabManager.h"
#include "drawing/DrawingSphere.h"
#include "engine/content/ContentRegistry.h"
#include "engine/content/Prefab.h"
#include "engine/content/Registration.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "flow/LevelManager.h"
#include "handtracking/HandTrackingSystem.h"
#include "input/InputBridge.h"
#include "rig/PlayerVR.h"
#include "ui/HoverButton.h"

namespace ballpoint {

::testing::AssertionResult IsNear(Vector3 actual, Vector3 expected, float tolerance) {
    const Vector3 d = actual - expected;
    // A NaN component fails as well, since a comparison with NaN is false.
    if (std::abs(d.x) <= tolerance && std::abs(d.y) <= tolerance && std::abs(d.z) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

std::shared_ptr<Prefab> MakePieceTemplate(const std::string& name) {
    auto scene = std::make_unique<Scene>(name + " Template");
    SceneObject& root = scene->CreateObject(name);
    root.SetLayer(Layers::DRAWING);
    root.AddComponent<DrawingSphere>();
    SceneObject& body = scene->CreateObject("Body");
    body.SetLayer(Layers::DRAWING);
    body.GetTransform().SetParent(&root.GetTransform(), false);
    auto material = std::make_shared<Material>("Paint");
    material->SetColor(Material::MAIN_COLOR, Color::White());
    body.AddComponent<MeshRenderer>(nullptr, material);
    // The prefab takes over the scene that holds root. Moving the unique_ptr does not move the
    // Scene itself, so the reference to root stays valid.
    return std::make_shared<Prefab>(std::move(scene), root);
}

void EnsureRenderersCopy() {
    if (ContentRegistry::Instance().FindComponent("MeshRenderer")) return;
    // The static is built on the first pass only and lives until the process ends, so one
    // registration serves all later tests. The check above skips it when the type is already
    // registered.
    static const ComponentRegistration<MeshRenderer> STAND_IN("MeshRenderer");
}

DrawingRig::DrawingRig(float paint) {
    EnsureRenderersCopy();
    // The current level and colour are static and outlive a single test, so they are put back
    // before anything in the new scene can read them.
    LevelManager::currentLevel.reset();
    DrawAndGrabManager::currentColor = Color::White();
    capsule = MakePieceTemplate("CapsulePiece");
    cube = MakePieceTemplate("CubePiece");

    table = &world.Spawn("Table");

    SceneObject& rig = world.Spawn("Rig");
    hands = &rig.AddComponent<HandTrackingSystem>();
    hands->SetEnabled(false);
    rightTip = &world.Spawn("RightTip", &rig.GetTransform()).GetTransform();
    leftTip = &world.Spawn("LeftTip", &rig.GetTransform()).GetTransform();
    player = &rig.AddComponent<PlayerVR>();
    player->handTrackingSystem = hands;
    player->rightIndexFingerTip = rightTip;
    player->leftIndexFingerTip = leftTip;

    SceneObject& bridgeObject = world.Spawn("InputBridge");
    // Keeping the object inactive lets the bridge be disabled before it is ever active in the
    // scene.
    bridgeObject.SetActive(false);
    input = &bridgeObject.AddComponent<InputBridge>();
    input->SetEnabled(false);
    bridgeObject.SetActive(true);

    level = &world.SpawnWith<LevelManager>("LevelManager");

    shapeButton = &world.SpawnWith<HoverButton>("ShapeButton");
    pinchButton = &world.SpawnWith<HoverButton>("PinchButton");
    shapeLabel = &world.SpawnWith<TextLabel>("ShapeLabel");
    pinchLabel = &world.SpawnWith<TextLabel>("PinchLabel");

    SceneObject& managerObject = world.Spawn("DrawManager");
    // The manager's references are filled in while its object is inactive, so it has them all when
    // it is switched on. New references belong between the two SetActive calls.
    managerObject.SetActive(false);
    manager = &managerObject.AddComponent<DrawAndGrabManager>();
    manager->handTrackingSystem = hands;
    manager->table = &table->GetTransform();
    manager->capsuleTemplate = capsule;
    manager->cubeTemplate = cube;
    manager->drawingShapeButton = shapeButton;
    manager->pinchButton = pinchButton;
    manager->drawingShapeText = shapeLabel;
    manager->pinchTypeText = pinchLabel;
    managerObject.SetActive(true);

    // One step lets the scene start up. Paint is set after it, so the tests begin with the amount
    // they asked for whatever happens during that step.
    world.Step();
    SetPaint(paint);
}

DrawingRig::~DrawingRig() = default;

void DrawingRig::SetPaint(float paint) { level->paintingCapacity = paint; }

float DrawingRig::Paint() const { return level->paintingCapacity; }

void DrawingRig::MoveRight(Vector3 position) {
    rightTip->SetPosition(position);
    hands->RightIndexPosition = position;
}

void DrawingRig::MoveLeft(Vector3 position) {
    leftTip->SetPosition(position);
    hands->LeftIndexPosition = position;
}

void DrawingRig::SwitchToTrackedHands() {
    // The field changes before the notification, so a listener that reads it already sees tracked
    // hands.
    hands->IsHandTracking = true;
    hands->OnHandTrackingChange(true);
}

void DrawingRig::Press(HoverButton& button) {
    // The wait steps the whole world, so the manager also runs during the delay with the
    // fingertips and triggers as the test left them.
    world.StepSeconds(button.buttonEventDelay);
    button.onButtonDown.Invoke();
}

// Counts the children of the root, whereas Pieces looks for DrawingSphere components below it, so
// the two numbers need not agree.
int DrawingRig::SegmentCount() const { return manager->Root()->ChildCount(); }

std::vector<DrawingSphere*> DrawingRig::Pieces() const {
    return manager->Root()->Owner().GetComponentsInChildren<DrawingSphere>(true);
}

MeshRenderer* DrawingRig::PieceRenderer(int index) const {
    // An index past the end makes at() throw instead of reading beyond the vector, and so does a
    // negative one, which the cast turns into a huge value. The search goes into children because
    // MakePieceTemplate puts the renderer on "Body".
    return Pieces().at(static_cast<std::size_t>(index))->Owner().GetComponentInChildren<MeshRenderer>(true);
}

}  // namespace ballpoint
