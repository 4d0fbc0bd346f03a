#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace ballpoint {

class Animator;
class Material;
class Transform;

enum class HandModelSide { Left, Right };

// A procedural hand that shows its animator's values: a palm and five fingers of three capsule
// segments each, built under its object when it is created (palm down, fingers along +z, the
// thumb towards -x on a right hand, mirrored on a left one). After every frame it reads the
// animator on its own object:
//   "Flex" 0..1 bends every finger from straight to a fist;
//   "Pose" picks a held pose (ids of the grab toolkit's hand poses; 0 and unknown ids: Flex only),
//          blended over the Flex bend by the weight of layer 0;
//   layer 1's weight lifts the thumb off the grip, layer 2's straightens the index finger.
// Its parts are drawn in its object's layer, also after the object has moved to another one.
class HandModel final : public Component {
public:
    // Its authored fields, for content files.
    static void Describe(Describer<HandModel>& describer);

    enum Finger { THUMB = 0, INDEX = 1, MIDDLE = 2, RING = 3, PINKY = 4, FINGER_COUNT = 5 };
    static constexpr int SEGMENTS = 3;
    using Curls = std::array<float, FINGER_COUNT>;

    HandModel() = default;

    HandModelSide side = HandModelSide::Right;
    Color skinColor = {0.86f, 0.70f, 0.60f, 1.0f};

    // The bend of each finger (0 straight, 1 fully bent) for the given animator values.
    static Curls CurlsFor(float flex, int pose, float poseWeight, float thumbWeight, float pointWeight);

    // As last applied.
    float FingerCurl(Finger finger) const { return _curls[static_cast<std::size_t>(finger)]; }
    float ThumbLift() const { return _thumbLift; }
    // The joint of a finger segment (0 at the knuckle), or nullptr before the hand is built.
    Transform* Joint(Finger finger, int segment) const;
    // Where the finger ends (the far end of its last segment), in world space; the origin before
    // the hand is built.
    Vector3 FingerTip(Finger finger) const;
    // Applies a bend now (also what the animator drives after every frame).
    void Apply(const Curls& curls, float thumbLift);

protected:
    void OnCreated() override;
    void OnAfterEveryFrame() override;

private:
    void Build();
    void FollowOwnersLayer();

    std::shared_ptr<Material> _material;
    std::vector<Ref<SceneObject>> _parts;
    int _partsLayer = 0;
    std::array<std::array<Ref<Transform>, SEGMENTS>, FINGER_COUNT> _joints;
    Curls _curls{};
    float _thumbLift = 0.0f;
};

}  // namespace ballpoint
