/*
 * Assembles a player rig inside a running test engine and lets tests steer it through simulated
 * devices. The constructor adds the physics and XR modules, connects a headset and two
 * controllers, builds the object tree while its root is inactive, wires the components and
 * activates the root last. After that a test calls the setters, which only write values to the
 * devices, and then steps the world so that the tracked anchors and the input components can pick
 * them up.
 */
#include "tests/rig/RigWorld.h"

#include "engine/core/Layers.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/xr/TrackedAnchor.h"
#include "engine/xr/XRModule.h"
#include "engine/xr/XRUsage.h"
#include "input/InputBridge.h"
#include "rig/PlayerGravity.h"
#include "rig/PlayerRotation.h"
#include "rig/PlayerTeleport.h"
#include "rig/ScreenFader.h"
#include "rig/SmoothLocomotion.h"
#include "rig/ZarvPlayerController.h"

namespace ballpoint {

namespace {
// The offset is local to the parent, so a child lands relative to wherever the rig already stands.
Transform& Child(const char* name, Transform& parent, Vector3 local = {}) {
    SceneObject& object = SceneObject::Create(name, &parent);
    object.GetTransform().SetLocalPosition(local);
    return object.GetTransform();
}
}  // namespace

// Tests may choose another frame time, but the second argument stays at STEP whatever they pass.
RigWorld::RigWorld(float frameTime) : _world(frameTime, STEP) {
    Engine& engine = _world.GetEngine();
    engine.AddModule(std::make_unique<PhysicsModule>());
    // The backend is handed over to the XR module and the module to the engine. The two pointers
    // kept here are borrowed and stay usable only as long as the world lives.
    _xr = &engine.AddModule(std::make_unique<XRModule>(std::make_unique<SimulatedBackend>()));
    _backend = _xr->BackendAs<SimulatedBackend>();
    _headset = _backend->AddHeadset();
    _left = _backend->AddController(Handedness::Left);
    _right = _backend->AddController(Handedness::Right);
    // The devices get plausible poses before the rig exists, so the first frame already sees a
    // standing player with both hands raised.
    SetHead({0, HEAD_HEIGHT, 0});
    SetLeftHand({-0.2f, 1.2f, 0.3f});
    SetRightHand({0.2f, 1.2f, 0.3f});
    _world.SpawnWith<InputBridge>("InputBridge");

    root = &_world.Spawn("PlayerRig");
    root->SetActive(false);
    // This layer is in none of the masks set below, so ground checks and teleport rays that use
    // them do not meet the rig's own capsule.
    root->SetLayer(Layers::IGNORE_RAYCAST);
    root->GetTransform().SetPosition({0, 1, 0});
    capsule = &root->AddComponent<CharacterCapsule>();
    capsule->SetHeight(1.45f);
    capsule->SetRadius(0.2f);
    capsule->SetSkinWidth(0.025f);
    controller = &root->AddComponent<ZarvPlayerController>();
    locomotion = &root->AddComponent<SmoothLocomotion>();
    gravity = &root->AddComponent<PlayerGravity>();
    rotation = &root->AddComponent<PlayerRotation>();
    teleport = &root->AddComponent<PlayerTeleport>();

    cameraRig = &Child("CameraRig", root->GetTransform());
    trackingSpace = &Child("TrackingSpace", *cameraRig);
    head = &Child("Head", *trackingSpace, {0, HEAD_HEIGHT, 0});
    head->Owner().SetTag(std::string(Tags::MAIN_CAMERA));
    // The node decides which device drives the anchor; the two hand anchors below differ only in
    // this value.
    head->Owner().AddComponent<TrackedAnchor>().node = XRNode::Head;
    head->Owner().AddComponent<Camera>();
    fader = &head->Owner().AddComponent<ScreenFader>();
    // With this off, an announced scene load does not cover the view, and tests see only the fades
    // that are asked for explicitly.
    fader->FadeOnSceneLoaded = false;
    Transform& left = Child("LeftHandAnchor", *trackingSpace);
    left.Owner().AddComponent<TrackedAnchor>().node = XRNode::LeftController;
    Transform& right = Child("RightHandAnchor", *trackingSpace);
    right.Owner().AddComponent<TrackedAnchor>().node = XRNode::RightController;

    line = &_world.Spawn("TeleportLine", &root->GetTransform()).AddComponent<LineRenderer>();
    // The line and the marker start hidden, so a test that finds them shown knows that something
    // switched them on.
    line->SetEnabled(false);
    marker = &_world.Spawn("TeleportMarker", &root->GetTransform());
    destination = &Child("TeleportDestination", marker->GetTransform(), {0, 1.025f, 0});
    marker->SetActive(false);

    controller->TrackingSpace = trackingSpace;
    controller->CameraRig = cameraRig;
    controller->CenterEyeAnchor = head;
    controller->GroundedLayers = Layers::MaskOf(Layers::DEFAULT);
    teleport->TeleportLine = line;
    teleport->TeleportBeginTransform = &left;
    teleport->TeleportBeginTransformAlt = &right;
    teleport->TeleportDestination = destination;
    teleport->TeleportMarker = marker;
    // DRAWING is in the collision mask but not in the valid mask. A box on that layer can thus
    // stop the teleport without being accepted as a place to land.
    teleport->CollisionLayers = Layers::MaskOf(Layers::DEFAULT) | Layers::MaskOf(Layers::DRAWING);
    teleport->ValidLayers = Layers::MaskOf(Layers::DEFAULT);
    root->SetActive(true);
}

RigWorld::~RigWorld() = default;

BoxCollider& RigWorld::Box(std::string name, Vector3 position, Vector3 size, Vector3 eulerDegrees, int layer) {
    SceneObject& object = _world.Spawn(std::move(name));
    object.SetLayer(layer);
    // Rotation is given in degrees and the size goes to the collider, so the object's scale is
    // left alone.
    object.GetTransform().SetPositionAndRotation(position, Quaternion::Euler(eulerDegrees));
    BoxCollider& box = object.AddComponent<BoxCollider>();
    box.SetSize(size);
    return box;
}

// Position and rotation are both written on every call, so leaving out the angles turns the device
// back to no rotation. The hand setters work the same way.
void RigWorld::SetHead(Vector3 position, Vector3 eulerDegrees) {
    _backend->Device(_headset).Set(XRUsage::DevicePosition, position);
    _backend->Device(_headset).Set(XRUsage::DeviceRotation, Quaternion::Euler(eulerDegrees));
}

void RigWorld::SetLeftHand(Vector3 position, Vector3 eulerDegrees) {
    _backend->Device(_left).Set(XRUsage::DevicePosition, position);
    _backend->Device(_left).Set(XRUsage::DeviceRotation, Quaternion::Euler(eulerDegrees));
}

void RigWorld::SetRightHand(Vector3 position, Vector3 eulerDegrees) {
    _backend->Device(_right).Set(XRUsage::DevicePosition, position);
    _backend->Device(_right).Set(XRUsage::DeviceRotation, Quaternion::Euler(eulerDegrees));
}

void RigWorld::SetLeftStick(Vector2 stick) { _backend->Device(_left).Set(XRUsage::Primary2DAxis, stick); }
void RigWorld::SetRightStick(Vector2 stick) { _backend->Device(_right).Set(XRUsage::Primary2DAxis, stick); }
void RigWorld::SetLeftStickPressed(bool pressed) { _backend->Device(_left).Set(XRUsage::Primary2DAxisClick, pressed); }
void RigWorld::SetRightStickPressed(bool pressed) {
    _backend->Device(_right).Set(XRUsage::Primary2DAxisClick, pressed);
}

void RigWorld::SetGrip(Handedness hand, float grip) {
    _backend->Device(hand == Handedness::Left ? _left : _right).Set(XRUsage::Grip, grip);
}

void RigWorld::SetThumbTouch(Handedness hand, bool touching) {
    // The touch is stored as a float, 1 or 0, unlike the stick click, which is stored as a bool.
    _backend->Device(hand == Handedness::Left ? _left : _right).Set(XRUsage::ThumbTouch, touching ? 1.0f : 0.0f);
}

}  // namespace ballpoint
