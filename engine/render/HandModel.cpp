/*
 * Builds a hand out of nested joint objects and turns finger curls into joint rotations. Build
 * runs once on creation and stores a reference to each joint; Apply then only rotates those
 * joints. After every frame the animator's values go through CurlsFor, which mixes them into one
 * curl per finger, and on to Apply. The finger tables share the order of the Finger enum and are
 * indexed by it, so they have to change together.
 */
#include "engine/render/HandModel.h"

#include <string>

#include "engine/content/Registration.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"

namespace ballpoint {

namespace {

// Joint objects are named from these plus a number counted from 1, such as Index1 at the knuckle.
constexpr std::array<const char*, HandModel::FINGER_COUNT> FINGER_NAMES = {"Thumb", "Index", "Middle", "Ring", "Pinky"};
// Segment lengths in metres, knuckle first.
constexpr std::array<std::array<float, HandModel::SEGMENTS>, HandModel::FINGER_COUNT> LENGTHS = {{
    {0.035f, 0.030f, 0.025f},
    {0.042f, 0.026f, 0.020f},
    {0.046f, 0.029f, 0.021f},
    {0.043f, 0.027f, 0.020f},
    {0.034f, 0.020f, 0.018f},
}};
// Where each finger leaves the palm (right hand), and how far each joint bends at full curl.
constexpr std::array<std::array<float, 3>, HandModel::FINGER_COUNT> KNUCKLES = {{
    {-0.040f, -0.005f, -0.015f},
    {-0.027f, 0.0f, 0.045f},
    {-0.009f, 0.0f, 0.048f},
    {0.009f, 0.0f, 0.045f},
    {0.026f, 0.0f, 0.040f},
}};
// Knuckle first, scaled by the curl: 0.75 bends a finger's joints by 52.5, 71.25 and 45 degrees.
constexpr std::array<float, HandModel::SEGMENTS> BEND_DEGREES = {70.0f, 95.0f, 60.0f};
constexpr float FINGER_RADIUS = 0.0085f;

// Curls are listed thumb first, from 0 for straight to 1 for fully bent.
struct PoseShape {
    int id;
    HandModel::Curls curls;
};

// The grab toolkit's hand pose ids and the finger bends they show.
constexpr std::array<PoseShape, 5> POSES = {{
    {1, {0.60f, 0.75f, 0.75f, 0.75f, 0.75f}},   // generic grip
    {2, {0.45f, 0.45f, 0.90f, 0.95f, 1.00f}},   // ping-pong ball pinch
    {3, {0.30f, 0.60f, 0.85f, 0.85f, 0.85f}},   // holding a controller
    {4, {0.80f, 0.00f, 1.00f, 1.00f, 0.00f}},   // rock
    {50, {0.50f, 0.35f, 1.00f, 1.00f, 1.00f}},  // pistol grip
}};

}  // namespace

// Starts every finger at the flex bend, blends towards the matching pose, then straightens thumb
// and index. With flex 0.5, pose 2 and pose weight 0.5, the middle finger goes from 0.5 halfway to
// 0.90, giving 0.70.
HandModel::Curls HandModel::CurlsFor(float flex, int pose, float poseWeight, float thumbWeight, float pointWeight) {
    const float bend = Mathf::Clamp01(flex);
    Curls curls;
    curls.fill(bend);
    for (const PoseShape& shape : POSES) {
        if (shape.id != pose) continue;
        for (std::size_t i = 0; i < curls.size(); ++i) {
            curls[i] = Mathf::Lerp(bend, shape.curls[i], Mathf::Clamp01(poseWeight));
        }
    }
    // Done after the pose, so a raised thumb or pointing finger wins over any held pose: a weight
    // of 1 gives curl 0.
    curls[THUMB] = Mathf::Lerp(curls[THUMB], 0.0f, Mathf::Clamp01(thumbWeight));
    curls[INDEX] = Mathf::Lerp(curls[INDEX], 0.0f, Mathf::Clamp01(pointWeight));
    return curls;
}

// Out-of-range arguments give nullptr as well.
Transform* HandModel::Joint(Finger finger, int segment) const {
    if (finger < 0 || finger >= FINGER_COUNT || segment < 0 || segment >= SEGMENTS) return nullptr;
    return _joints[static_cast<std::size_t>(finger)][static_cast<std::size_t>(segment)].Get();
}

// The last joint sits at the start of its segment, and the capsule's round end reaches one radius
// past the segment's length. For the middle finger that is 0.021 + 0.0085 = 0.0295 along the
// joint's z.
Vector3 HandModel::FingerTip(Finger finger) const {
    const Transform* last = Joint(finger, SEGMENTS - 1);
    if (!last) return Vector3::Zero();
    const float length = LENGTHS[static_cast<std::size_t>(finger)][SEGMENTS - 1];
    return last->TransformPoint({0, 0, length + FINGER_RADIUS});
}

void HandModel::OnCreated() { Build(); }

// The side is read here to place the knuckles and again in Apply for the thumb, so it has to be
// set before creation and then stay the same. The skin colour is read only here.
void HandModel::Build() {
    _material = std::make_shared<Material>("Hand", ShaderKind::Lit);
    _material->SetColor(Material::MAIN_COLOR, skinColor);
    const std::shared_ptr<Mesh> capsule = PrimitiveMesh::Get(PrimitiveType::Capsule);
    const std::shared_ptr<Mesh> cube = PrimitiveMesh::Get(PrimitiveType::Cube);
    // Tables are for the right hand; negating x and the yaw angles gives the left.
    const float mirror = side == HandModelSide::Left ? -1.0f : 1.0f;
    const int layer = Owner().Layer();
    _partsLayer = layer;

    SceneObject& palm = SceneObject::Create("Palm", &GetTransform());
    palm.SetLayer(layer);
    _parts.emplace_back(&palm);
    palm.GetTransform().SetLocalPosition({0, 0, 0.015f});
    palm.GetTransform().SetLocalScale({0.075f, 0.022f, 0.085f});
    palm.AddComponent<MeshRenderer>(cube, _material);

    for (int finger = 0; finger < FINGER_COUNT; ++finger) {
        const auto& knuckle = KNUCKLES[static_cast<std::size_t>(finger)];
        Transform* parent = &GetTransform();
        Vector3 offset{knuckle[0] * mirror, knuckle[1], knuckle[2]};
        for (int segment = 0; segment < SEGMENTS; ++segment) {
            const float length = LENGTHS[static_cast<std::size_t>(finger)][static_cast<std::size_t>(segment)];
            SceneObject& joint =
                SceneObject::Create(std::string(FINGER_NAMES[static_cast<std::size_t>(finger)]) + std::to_string(segment + 1), parent);
            joint.SetLayer(layer);
            _parts.emplace_back(&joint);
            joint.GetTransform().SetLocalPosition(offset);
            // The thumb leaves the palm turned outwards.
            if (finger == THUMB && segment == 0) joint.GetTransform().SetLocalEulerAngles({0, -45.0f * mirror, 0});
            // The capsule is a child of the joint, so its scale and quarter turn do not pass on to
            // the next joint, which hangs from the joint itself.
            SceneObject& bone = SceneObject::Create("Bone", &joint.GetTransform());
            bone.SetLayer(layer);
            _parts.emplace_back(&bone);
            // A capsule is 2 long along y: lay it along z and size it to the segment.
            bone.GetTransform().SetLocalPosition({0, 0, length * 0.5f});
            bone.GetTransform().SetLocalEulerAngles({90, 0, 0});
            // The added radius makes neighbouring capsules overlap at the joints. A 0.046 segment
            // gets y scale 0.0315, so it is 0.063 long and runs from -0.0085 to 0.0545 along z.
            bone.GetTransform().SetLocalScale({FINGER_RADIUS * 2, length * 0.5f + FINGER_RADIUS, FINGER_RADIUS * 2});
            bone.AddComponent<MeshRenderer>(capsule, _material);
            _joints[static_cast<std::size_t>(finger)][static_cast<std::size_t>(segment)] = &joint.GetTransform();
            parent = &joint.GetTransform();
            // The next joint starts where this segment ends and is its child, so bending one joint
            // carries the rest of the finger along.
            offset = {0, 0, length};
        }
    }
    // Gives the new joints the stored bend, which is a straight hand unless Apply was called
    // earlier.
    Apply(_curls, _thumbLift);
}

// Stores the values even when there are no joints yet, so that Build can use them.
void HandModel::Apply(const Curls& curls, float thumbLift) {
    _curls = curls;
    _thumbLift = thumbLift;
    const float mirror = side == HandModelSide::Left ? -1.0f : 1.0f;
    for (int finger = 0; finger < FINGER_COUNT; ++finger) {
        const float curl = curls[static_cast<std::size_t>(finger)];
        for (int segment = 0; segment < SEGMENTS; ++segment) {
            Transform* joint = Joint(static_cast<Finger>(finger), segment);
            if (!joint) continue;
            const float bend = curl * BEND_DEGREES[static_cast<std::size_t>(segment)];
            if (finger == THUMB) {
                // The thumb folds across the palm and, lifted, rises above it.
                const float lift = segment == 0 ? -35.0f * thumbLift : 0.0f;
                // On a right hand the thumb's base turns from -45 degrees when straight to -5 when
                // fully curled, and each later joint turns up to 30. Pitch uses only half the
                // bend, so the thumb folds mostly sideways.
                const float yaw = segment == 0 ? -45.0f * mirror + 40.0f * curl * mirror : 30.0f * curl * mirror;
                joint->SetLocalEulerAngles({lift + bend * 0.5f, yaw, 0});
            } else {
                joint->SetLocalEulerAngles({bend, 0, 0});
            }
        }
    }
}

// Compares with the layer last given to the parts, so the walk over them happens only after a
// change. Parts that no longer exist are skipped.
void HandModel::FollowOwnersLayer() {
    const int layer = Owner().Layer();
    if (layer == _partsLayer) return;
    _partsLayer = layer;
    for (const Ref<SceneObject>& part : _parts) {
        if (SceneObject* object = part.Get()) object->SetLayer(layer);
    }
}

// The layer is followed first, so it stays right even without a usable animator. In that case the
// hand keeps the last bend applied.
void HandModel::OnAfterEveryFrame() {
    FollowOwnersLayer();
    const Animator* animator = GetComponent<Animator>();
    if (!animator || !animator->IsEnabled() || !animator->HasController()) return;
    // Used twice: it straightens the thumb in CurlsFor and tilts its base in Apply. At weight 1
    // the curl is 0 and the base pitches by -35 degrees.
    const float thumb = Mathf::Clamp01(animator->GetLayerWeight(1));
    Apply(CurlsFor(animator->GetFloat("Flex"), animator->GetInteger("Pose"), animator->GetLayerWeight(0), thumb,
                   animator->GetLayerWeight(2)),
          thumb);
}

namespace {
// Content files refer to the component and its sides by these names, so renaming one breaks
// existing content.
const ComponentRegistration<HandModel> REGISTRATION("HandModel");
const EnumRegistration<HandModelSide> SIDE_NAMES("HandModelSide",
                                                 {{"Left", HandModelSide::Left}, {"Right", HandModelSide::Right}});
}  // namespace

void HandModel::Describe(Describer<HandModel>& describer) {
    describer.Field("side", &HandModel::side).Field("skinColor", &HandModel::skinColor);
}

}  // namespace ballpoint
