/*
 * Turns controller input into the look of a hand model. On first activation the model is hung on
 * its anchor and its helpers are looked up. Each frame then copies grip, point and thumb from the
 * input bridge for the grabber's side, and UpdateAnimationStates eases them into the animator or,
 * while something is held, replaces them with the held object's pose. The public amounts are
 * shared with HandCollision, so what is left in them at the end of the update also affects the
 * hand's solidity.
 */
#include "rig/HandController.h"

#include "engine/content/Registration.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Animator.h"
#include "input/InputBridge.h"
#include "interaction/GrabPoint.h"
#include "interaction/Grabbable.h"
#include "interaction/Grabber.h"
#include "rig/ControllerOffsetHelper.h"

namespace ballpoint {

namespace {

const ComponentRegistration<HandController> REGISTRATION("HandController");

// Layers of the hand's animator.
constexpr int BASE_LAYER = 0;
constexpr int THUMB_LAYER = 1;
constexpr int POINT_LAYER = 2;

// Null counts as unusable too, so callers can pass the result of Ref::Get directly.
bool Usable(const Component* component) { return component && component->IsActiveAndEnabled(); }

}  // namespace

void HandController::Describe(Describer<HandController>& describer) {
    describer.Field("HandAnchor", &HandController::HandAnchor)
        .Field("ResetHandAnchorPosition", &HandController::ResetHandAnchorPosition)
        .Field("HandAnimator", &HandController::HandAnimator)
        .Field("grabber", &HandController::grabber)
        .Field("GripAmount", &HandController::GripAmount)
        .Field("PointAmount", &HandController::PointAmount)
        .Field("ThumbAmount", &HandController::ThumbAmount)
        .Field("PoseId", &HandController::PoseId)
        .Field("HandAnimationSpeed", &HandController::HandAnimationSpeed);
}

Vector3 HandController::offsetPosition() const {
    const ControllerOffsetHelper* helper = offset.Get();
    return helper ? helper->OffsetPosition : Vector3::Zero();
}

Vector3 HandController::offsetRotation() const {
    const ControllerOffsetHelper* helper = offset.Get();
    return helper ? helper->OffsetRotation : Vector3::Zero();
}

void HandController::OnFirstActive() {
    rigid = GetComponent<RigidBody>();
    offset = GetComponent<ControllerOffsetHelper>();
    // Starts out under the model and moves beside it when there is an anchor; without one it stays
    // where it was created.
    Transform& helper = SceneObject::Create(OFFSET_HELPER_NAME, &GetTransform()).GetTransform();
    offsetTransform = &helper;
    if (Transform* anchor = HandAnchor.Get()) {
        GetTransform().SetParent(anchor, true);
        helper.SetParent(anchor, true);
        if (ResetHandAnchorPosition) {
            // Local values are relative to the parent, so this must follow SetParent. `offset`
            // must already be looked up as well, since both getters read it and give zero without
            // it.
            GetTransform().SetLocalPosition(offsetPosition());
            GetTransform().SetLocalEulerAngles(offsetRotation());
        }
    }
    // A grabber authored in content is kept; the search only fills an empty reference.
    if (!grabber) grabber = Owner().GetEnabledComponentInChildren<Grabber>();
    input = InputBridge::Instance();
}

void HandController::OnEveryFrame() {
    const Grabber* hand = grabber.Get();
    if (!Usable(hand)) {
        grabber = Owner().GetEnabledComponentInChildren<Grabber>();
        // Clears the amounts so that HandCollision sees an open hand, not the last grip. A grabber
        // found by the search above is first used next frame.
        GripAmount = PointAmount = ThumbAmount = 0;
        return;
    }
    if (!input) input = InputBridge::Instance();
    // Without a bridge, or with a grabber that is neither left nor right, the amounts keep their
    // previous values.
    if (const InputBridge* bridge = input.Get()) {
        // Controllers have no index sensing of their own here: the index always points.
        if (hand->HandSide == ControllerHand::Right) {
            GripAmount = bridge->RightGrip;
            PointAmount = 1;
            ThumbAmount = bridge->RightThumbNear ? 0.0f : 1.0f;
        } else if (hand->HandSide == ControllerHand::Left) {
            GripAmount = bridge->LeftGrip;
            PointAmount = 1;
            ThumbAmount = bridge->LeftThumbNear ? 0.0f : 1.0f;
        }
    }
    // HandModelSelector may have hidden the model this animator belonged to; an animator that is
    // no longer active is replaced here by one that is.
    if (!Usable(HandAnimator.Get())) HandAnimator = Owner().GetEnabledComponentInChildren<Animator>();
    if (Animator* animator = HandAnimator.Get()) UpdateAnimationStates(*animator);
}

void HandController::UpdateAnimationStates(Animator& animator) {
    if (!animator.IsActiveAndEnabled() || !animator.HasController()) return;
    // At 0.01 s per frame and the default speed of 20 the step is 0.2, so a grip going from 0 to 1
    // passes 0.2, 0.36 and 0.488: quick at first, then slower.
    const float step = Time::DeltaTime() * HandAnimationSpeed;
    _prevGrip = Mathf::Lerp(_prevGrip, GripAmount, step);
    _prevThumb = Mathf::Lerp(_prevThumb, ThumbAmount, step);
    _prevPoint = Mathf::Lerp(_prevPoint, PointAmount, step);
    animator.SetFloat("Flex", _prevGrip);
    animator.SetLayerWeight(THUMB_LAYER, _prevThumb);
    animator.SetLayerWeight(POINT_LAYER, _prevPoint);

    const Grabber* hand = grabber.Get();
    const Grabbable* held = hand ? hand->HeldGrabbable.Get() : nullptr;
    if (!held) {
        animator.SetInteger("Pose", 0);
        return;
    }
    // Overrides the eased weights sent above. The eased fields themselves keep following their
    // targets during a hold, so after letting go the hand continues from them and not from the
    // held pose.
    animator.SetLayerWeight(BASE_LAYER, 0);
    animator.SetLayerWeight(THUMB_LAYER, 0);
    animator.SetLayerWeight(POINT_LAYER, 0);
    PoseId = held->CustomHandPose;
    if (const GrabPoint* point = held->ActiveGrabPoint.Get()) {
        animator.SetLayerWeight(BASE_LAYER, 1);
        animator.SetFloat("Flex", 1);
        // The point's limit scales the raw amount: an IndexBlendMax of 0.5 with PointAmount 1
        // gives the layer a weight of 0.5.
        animator.SetLayerWeight(POINT_LAYER, point->IndexBlendMax * PointAmount);
        animator.SetLayerWeight(THUMB_LAYER, point->ThumbBlendMax * ThumbAmount);
    } else {
        // A plain closed hand until the controller is read again next frame.
        PointAmount = 0;
        // HandCollision reads these later in the same frame and takes the hand for a fist: grip 1
        // is above its 0.9 and point 0 is below its 0.1.
        GripAmount = 1;
        ThumbAmount = 0;
    }
    animator.SetInteger("Pose", static_cast<int>(PoseId));
}

}  // namespace ballpoint
