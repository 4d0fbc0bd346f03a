#pragma once

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "interaction/GrabEnums.h"

namespace ballpoint {

class Animator;
class ControllerOffsetHelper;
class Grabber;
class InputBridge;
class RigidBody;

// A controller hand model: attached to its controller anchor when first active, and animated every
// frame from its controller, chosen by its grabber's side. The grip squeezes the fingers ("Flex"),
// the index always points (layer 2) and the thumb lifts off the controller when it is not resting
// on it (layer 1); each value is eased towards its target at HandAnimationSpeed per second. While
// the grabber holds something the hand shows the held object's pose ("Pose"): with a grab point,
// closed over the pose with the point's index and thumb limits; without one, simply closed.
//
// Without an active grabber the amounts are held at 0 and nothing is animated; a missing or
// disabled grabber or animator is looked for again (on the model or below) every frame. An
// animator without a controller is left alone. HandCollision reads GripAmount and PointAmount
// after this has run in the same frame.
class HandController : public Component {
public:
    static void Describe(Describer<HandController>& describer);

    static constexpr const char* OFFSET_HELPER_NAME = "OffsetHelper";

    // Optional: the model becomes its child when first active.
    Ref<Transform> HandAnchor;
    // On attaching, put the model at the controller offsets (zero without an offset helper).
    bool ResetHandAnchorPosition = true;
    Ref<Animator> HandAnimator;
    Ref<Grabber> grabber;
    float GripAmount = 0;
    float PointAmount = 0;
    // 1 with the thumb off the controller, 0 while it rests on it.
    float ThumbAmount = 0;
    HandPoseId PoseId = HandPoseId::Default;
    float HandAnimationSpeed = 20;
    // Found on the model when first active.
    Ref<ControllerOffsetHelper> offset;
    Ref<InputBridge> input;
    Ref<RigidBody> rigid;
    // An empty object made when first active, attached to the anchor beside the model.
    Ref<Transform> offsetTransform;

    Vector3 offsetPosition() const;
    Vector3 offsetRotation() const;
    // The eased values last sent to the animator.
    float SmoothedGrip() const { return _prevGrip; }
    float SmoothedPoint() const { return _prevPoint; }
    float SmoothedThumb() const { return _prevThumb; }

protected:
    void OnFirstActive() override;
    void OnEveryFrame() override;

private:
    void UpdateAnimationStates(Animator& animator);

    float _prevGrip = 0;
    float _prevPoint = 0;
    float _prevThumb = 0;
};

}  // namespace ballpoint
