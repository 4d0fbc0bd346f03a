/*
 * Keeps scene objects in step with one tracked hand. While enabled, the component is registered
 * with XRModule as a pose target; ApplyTrackedPose picks the hand by handedness, builds the
 * objects when they do not fit the reported skeleton, then copies the root and bone poses.
 * Capsules need no posing of their own, as they are children of the bones.
 */
#include "engine/xr/HandSkeleton.h"

#include "engine/content/Registration.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/xr/XRFrameState.h"
#include "engine/xr/XRModule.h"

namespace ballpoint {

namespace {
const ComponentRegistration<HandSkeleton> REGISTRATION("HandSkeleton");
}  // namespace

void HandSkeleton::Describe(Describer<HandSkeleton>& describer) { describer.Field("handedness", &HandSkeleton::handedness); }

// Covers destruction without a prior OnDisabled, which would leave the module holding a dead
// target. After OnDisabled this is a second removal.
HandSkeleton::~HandSkeleton() { XRModule::RemovePoseTarget(*this); }

void HandSkeleton::OnEnabled() { XRModule::AddPoseTarget(*this); }

void HandSkeleton::OnDisabled() { XRModule::RemovePoseTarget(*this); }

// Bones must agree in number, order and id, capsules in number alone. A bone object destroyed from
// elsewhere also counts as a mismatch and leads to a rebuild.
bool HandSkeleton::Matches(const TrackedHandState& hand) const {
    if (hand.bones.size() != _bones.size() || hand.capsules.size() != _capsules.size()) return false;
    for (std::size_t i = 0; i < _bones.size(); ++i) {
        if (hand.bones[i].id != _bones[i].id || !_bones[i].transform) return false;
    }
    return true;
}

Transform* HandSkeleton::Bone(int id) const {
    for (const HandSkeletonBone& bone : _bones) {
        if (bone.id == id) return bone.transform.Get();
    }
    return nullptr;
}

void HandSkeleton::Build(const TrackedHandState& hand) {
    // _built lists only the objects hung directly on this one; the other bones and capsules are
    // their descendants.
    for (Ref<SceneObject>& object : _built) {
        if (SceneObject* live = object.Get()) DestroyImmediate(*live);
    }
    _built.clear();
    _bones.clear();
    _capsules.clear();

    for (const HandBonePose& pose : hand.bones) {
        // Parents come before their children in the runtime's order; anything else hangs on the hand.
        Transform* parent = pose.parentId >= 0 ? Bone(pose.parentId) : nullptr;
        if (!parent) parent = &GetTransform();
        SceneObject& object = SceneObject::Create("Bone " + std::to_string(pose.id), parent);
        object.SetLayer(Owner().Layer());
        if (parent == &GetTransform()) _built.emplace_back(object);
        _bones.push_back({pose.id, Ref<Transform>(object.GetTransform())});
    }
    for (const HandCapsuleShape& shape : hand.capsules) {
        Transform* bone = Bone(shape.boneId);
        if (!bone) bone = &GetTransform();
        SceneObject& object = SceneObject::Create("Capsule " + std::to_string(shape.boneId), bone);
        if (bone == &GetTransform()) _built.emplace_back(object);
        object.SetLayer(Owner().Layer());
        // A capsule from z 0 to z 0.04 with radius 0.008 is centred at z 0.02 and gets a height of
        // 0.056.
        const Vector3 axis = shape.end - shape.start;
        object.GetTransform().SetLocalPositionAndRotation((shape.start + shape.end) * 0.5f,
                                                          Quaternion::LookRotation(axis, Vector3::Up()));
        _capsules.push_back({shape.boneId, Ref<SceneObject>(object), shape.radius, axis.Magnitude() + 2 * shape.radius});
    }
}

void HandSkeleton::ApplyTrackedPose(const XRFrameState& state) {
    const TrackedHandState& hand = handedness == Handedness::Left ? state.runtime.leftHand : state.runtime.rightHand;
    if (!hand.tracked || hand.bones.empty()) return;
    if (!Matches(hand)) Build(hand);
    GetTransform().SetLocalPositionAndRotation(hand.rootPosition, hand.rootRotation.Normalized());
    // Matches or Build has just made both lists equal in length and order, so one index serves
    // both.
    for (std::size_t i = 0; i < hand.bones.size(); ++i) {
        if (Transform* bone = _bones[i].transform.Get()) {
            bone->SetLocalPositionAndRotation(hand.bones[i].localPosition, hand.bones[i].localRotation.Normalized());
        }
    }
}

}  // namespace ballpoint
