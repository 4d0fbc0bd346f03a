/*
 * Evaluates keyed tracks and writes the results into transforms. Sample brings the time into the
 * clip, finds each track's target from the root, and sets the track's property to what Evaluate
 * returns. The descriptions let clips be authored in content files and reject keys out of time
 * order, an order that both Evaluate and Length depend on.
 */
#include "engine/render/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/content/FileAssetRegistration.h"
#include "engine/content/Registration.h"
#include "engine/core/Transform.h"

namespace ballpoint {

Vector3 AnimationTrack::Evaluate(float time) const {
    if (keys.empty()) return Vector3::Zero();
    // Together with the next test this ensures that the search below finds a later key and that
    // another key stands before it, so next - 1 is valid.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const AnimationKey& key) { return t < key.time; });
    const auto previous = next - 1;
    const float span = next->time - previous->time;
    // For keys at 1 and 3 and a time of 1.5, t is 0.25. Where several keys share a time, the
    // search passes them all, so the last of them is the one blended from.
    const float t = span > 0 ? (time - previous->time) / span : 1.0f;
    return Vector3::LerpUnclamped(previous->value, next->value, t);
}

float AnimationClip::Length() const {
    float length = 0.0f;
    for (const AnimationTrack& track : tracks) {
        // Reads only the last key, which is the latest because keys are in time order. A clip
        // without any keys has length 0.
        if (!track.keys.empty()) length = std::max(length, track.keys.back().time);
    }
    return length;
}

void AnimationClip::Sample(Transform& root, float time) const {
    const float length = Length();
    // The length test keeps fmod from dividing by zero. With a length of 2, a time of 5 becomes 1,
    // and -0.5 stays negative after fmod and is lifted to 1.5. A time of exactly 2 becomes 0, the
    // start.
    if (loop && length > 0) {
        time = std::fmod(time, length);
        if (time < 0) time += length;
    }
    for (const AnimationTrack& track : tracks) {
        Transform* target = track.path.empty() ? &root : root.Find(track.path);
        if (!target) continue;
        const Vector3 value = track.Evaluate(time);
        switch (track.property) {
            case AnimatedProperty::LocalPosition: target->SetLocalPosition(value); break;
            case AnimatedProperty::LocalEulerAngles: target->SetLocalEulerAngles(value); break;
            case AnimatedProperty::LocalScale: target->SetLocalScale(value); break;
        }
    }
}

namespace {
const EnumRegistration<AnimatedProperty> PROPERTY_NAMES("AnimatedProperty",
                                                        {{"LocalPosition", AnimatedProperty::LocalPosition},
                                                         {"LocalEulerAngles", AnimatedProperty::LocalEulerAngles},
                                                         {"LocalScale", AnimatedProperty::LocalScale}});
const AssetJsonRegistration<AnimationClip> CLIP_FILES("AnimationClip");
}  // namespace

void AnimationKey::Describe(Describer<AnimationKey>& describer) {
    describer.Field("time", &AnimationKey::time).Field("value", &AnimationKey::value);
}

void AnimationTrack::Describe(Describer<AnimationTrack>& describer) {
    describer.Field("path", &AnimationTrack::path)
        .Field("property", &AnimationTrack::property)
        .Field("keys", &AnimationTrack::keys, [](const std::vector<AnimationKey>& timeline) {
            // Equal times pass, which allows a sudden jump between two values. Starting at 1 lets
            // empty and single-key tracks through.
            for (std::size_t i = 1; i < timeline.size(); ++i) {
                if (timeline[i].time < timeline[i - 1].time) return std::string("keys must be in time order");
            }
            return std::string();
        });
}

void AnimationClip::Describe(Describer<AnimationClip>& describer) {
    describer.Field("name", &AnimationClip::name)
        .Field("loop", &AnimationClip::loop)
        .Field("tracks", &AnimationClip::tracks);
}

}  // namespace ballpoint
