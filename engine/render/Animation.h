#pragma once

#include <memory>

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/render/AnimationClip.h"

namespace ballpoint {

// Plays one clip on its object, every frame on game time. With playAutomatically it starts each
// time it is enabled; disabling stops it. A clip that does not loop stops at its end, holding its
// last pose.
class Animation final : public Component {
public:
    // Its authored fields, for content files.
    static void Describe(Describer<Animation>& describer);

    Animation() = default;
    explicit Animation(std::shared_ptr<AnimationClip> clip) : _clip(std::move(clip)) {}

    bool playAutomatically = true;
    float speed = 1.0f;

    const std::shared_ptr<AnimationClip>& Clip() const { return _clip; }
    void SetClip(std::shared_ptr<AnimationClip> clip) { _clip = std::move(clip); }

    // From the start; poses the first frame at once.
    void Play();
    void Stop();
    bool IsPlaying() const { return _playing; }
    float Time() const { return _time; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnEveryFrame() override;

private:
    std::shared_ptr<AnimationClip> _clip;
    float _time = 0.0f;
    bool _playing = false;
};

}  // namespace ballpoint
