#pragma once

#include <memory>

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace ballpoint {

class CanvasGroup;
class Transform;

// The boot scene's logo. It floats in front of the head while "Menu" loads in the background, and
// lets the menu replace the boot scene only once the load is ready and the logo has been shown
// long enough (fade in from 2 s to 3 s, then _mainInterval s), fading itself out first.
class FloatingLogoController : public Component {
public:
    static constexpr float INITIALIZE_DELAY = 1.0f;
    static constexpr float FADE_SECONDS = 1.0f;
    static constexpr float FOLLOW_SMOOTH_TIME = 1.0f;
    static constexpr float FOLLOW_DEGREES_PER_FRAME = 1.0f;
    // Just under the 0.9 that a held-back load reports once it is ready.
    static constexpr double READY_PROGRESS = 0.89;

    // Holder of the logo's UI; it or a descendant carries the canvas group that fades it.
    Ref<Transform> canvasHolder;

    bool CanProgress() const { return _canProgress; }
    bool Initialized() const { return _initialized; }
    Transform* TargetTransform() const { return _targetTransform.Get(); }

    // Takes the head, puts the logo in front of it, starts the show and the menu load.
    void Initialize();
    Routine LoadMenuAsync();

    static void Describe(Describer<FloatingLogoController>& describer);

    // Authored; private by name, as the logo's layout is nobody else's business.
    float _mainInterval = 3;
    Vector3 _offsetPos;
    Quaternion _offsetRot;

protected:
    void OnCreated() override;
    void OnEveryFrame() override;

private:
    Routine InitializeAfterDelay();

    Ref<Transform> _targetTransform;
    Vector3 _currentVel;
    Ref<CanvasGroup> _cg;
    bool _canProgress = false;
    bool _initialized = false;
};

}  // namespace ballpoint
