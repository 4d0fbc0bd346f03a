#pragma once

#include <string>
#include <vector>

#include "engine/content/Describer.h"
#include "engine/math/Vector3.h"

namespace ballpoint {

class Transform;

enum class AnimatedProperty { LocalPosition, LocalEulerAngles, LocalScale };

struct AnimationKey {
    float time = 0.0f;
    Vector3 value;

    static void Describe(Describer<AnimationKey>& describer);
};

// Keys for one property of one transform, found from the animated object by a child path
// ("" is the object itself, "Pen/Tip" a grandchild). Values between keys are linear; before the
// first and after the last key they hold.
struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<AnimationKey> keys;  // in time order

    Vector3 Evaluate(float time) const;

    static void Describe(Describer<AnimationTrack>& describer);
};

// A short authored animation of transforms, such as the drawing hint.
struct AnimationClip {
    std::string name;
    bool loop = true;
    std::vector<AnimationTrack> tracks;

    // The time of the last key of any track.
    float Length() const;
    // Poses the transforms below root as at `time` (wrapped into the clip when it loops). Tracks
    // whose path leads nowhere are skipped.
    void Sample(Transform& root, float time) const;

    // Authored as a JSON asset {"type": "AnimationClip", "fields": {...}}.
    static void Describe(Describer<AnimationClip>& describer);
};

}  // namespace ballpoint
