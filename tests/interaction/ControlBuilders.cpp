/*
 * Builds the two table controls that the interaction tests take hold of, a knob on a track and a
 * stick on a pivot, each as a parent object with the movable part as its child. The child is
 * switched off while its components are added and set up, then switched on, so that they start
 * together with their settings in place. The structs handed back hold plain pointers into the
 * scene and own nothing.
 */
#include "tests/interaction/ControlBuilders.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "interaction/Grabbable.h"
#include "interaction/JoystickControl.h"
#include "interaction/Slider.h"

namespace ballpoint {

SliderKnob SpawnSliderKnob(Vector3 track, float limit, float knobX, GrabPhysics physics) {
    SceneObject& trackObject = SceneObject::Create("Track");
    trackObject.GetTransform().SetPosition(track);
    RigidBody& trackBody = trackObject.AddComponent<RigidBody>();
    // The joint is anchored to this body; being kinematic, it does not give way when the knob is
    // pulled.
    trackBody.SetKinematic(true);
    trackBody.SetUseGravity(false);

    SceneObject& knob = SceneObject::Create("Knob", &trackObject.GetTransform());
    knob.SetActive(false);
    knob.GetTransform().SetLocalPosition({knobX, 0, 0});
    BoxCollider& box = knob.AddComponent<BoxCollider>();
    box.SetSize({0.02f, 0.02f, 0.02f});
    box.SetTrigger(true);
    RigidBody& body = knob.AddComponent<RigidBody>();
    body.SetUseGravity(false);
    body.SetDrag(15);
    body.SetAngularDrag(15);
    ConfigurableJoint& joint = knob.AddComponent<ConfigurableJoint>();
    joint.SetConnectedBody(&trackBody);
    // With the anchor fixed at the track's origin, the limit counts from there and not from where
    // the knob spawns: knobX 0.03 and limit 0.05 leave 0.02 of travel one way and 0.08 the other.
    joint.SetAutoConfigureConnectedAnchor(false);
    joint.SetConnectedAnchor(Vector3::Zero());
    // Starts at 1 to leave out x, the one axis that gets a limited motion below; the other five
    // are locked.
    for (int axis = 1; axis < 6; ++axis) joint.SetMotion(axis, JointMotion::Locked);
    joint.SetXMotion(JointMotion::Limited);
    joint.SetLinearLimit({limit});
    Slider& slider = knob.AddComponent<Slider>();
    Grabbable& grabbable = knob.AddComponent<Grabbable>();
    grabbable.GrabPhysics = physics;
    grabbable.GrabMechanic = GrabType::Precise;
    grabbable.ParentHandModel = false;
    grabbable.AddControllerVelocityOnDrop = false;
    knob.SetActive(true);
    return {&trackObject.GetTransform(), &slider, &grabbable};
}

// Follows the stick's present tilt. At rest with the pivot at height 1, the top is at 1.075.
Vector3 Stick::Top() const { return joystick->GetTransform().TransformPoint({0, 0, LEVER_LENGTH}); }

Stick SpawnStick(Vector3 pivot) {
    SceneObject& pivotObject = SceneObject::Create("Pivot");
    pivotObject.GetTransform().SetPosition(pivot);
    pivotObject.GetTransform().SetEulerAngles({-90, 0, 0});

    SceneObject& stick = SceneObject::Create("Stick", &pivotObject.GetTransform());
    stick.SetActive(false);
    JoystickControl& joystick = stick.AddComponent<JoystickControl>();
    joystick.KinematicWhileInactive = true;
    RigidBody& body = stick.AddComponent<RigidBody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    SphereCollider& top = stick.AddComponent<SphereCollider>();
    top.SetRadius(0.02f);
    // The same point that Top() gives, so a hand placed at Top() is inside the trigger.
    top.SetCenter({0, 0, Stick::LEVER_LENGTH});
    top.SetTrigger(true);
    Grabbable& grabbable = stick.AddComponent<Grabbable>();
    grabbable.GrabPhysics = GrabPhysics::None;
    grabbable.GrabMechanic = GrabType::Precise;
    grabbable.ParentHandModel = false;
    grabbable.AddControllerVelocityOnDrop = false;
    stick.SetActive(true);
    return {&pivotObject.GetTransform(), &joystick, &grabbable};
}

}  // namespace ballpoint
