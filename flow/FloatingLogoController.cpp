/*
 * Keeps a logo canvas drifting after the player's head and hands over to the "Menu" scene. The
 * first frame starts a delayed Initialize, which picks the head, places the canvas, queues the
 * fade-in and starts the background load. LoadMenuAsync then waits for both the load's progress
 * and _canProgress, which the end of the tween sequence sets.
 */
#include "flow/FloatingLogoController.h"

#include "engine/content/Registration.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/CanvasGroupFade.h"
#include "engine/tween/Tweens.h"
#include "rig/PlayerVR.h"
#include "rig/ScreenFader.h"

namespace ballpoint {

namespace {
const ComponentRegistration<FloatingLogoController> REGISTRATION("FloatingLogoController");
constexpr const char* MENU_SCENE = "Menu";
}  // namespace

void FloatingLogoController::Describe(Describer<FloatingLogoController>& describer) {
    describer.Field("canvasHolder", &FloatingLogoController::canvasHolder)
        .Field("_mainInterval", &FloatingLogoController::_mainInterval)
        .Field("_offsetPos", &FloatingLogoController::_offsetPos)
        .Field("_offsetRot", &FloatingLogoController::_offsetRot);
}

void FloatingLogoController::OnCreated() {
    if (Transform* holder = canvasHolder.Get()) _cg = holder->Owner().GetComponentInChildren<CanvasGroup>(true);
    if (CanvasGroup* group = _cg.Get()) group->SetAlpha(0);
}

void FloatingLogoController::OnEveryFrame() {
    // Initialize sets the flag too, but only after its delay; setting it here keeps the following
    // frames from starting further routines.
    if (!_initialized) {
        StartRoutine(InitializeAfterDelay());
        _initialized = true;
    }
    Transform* head = _targetTransform.Get();
    Transform* holder = canvasHolder.Get();
    if (!head || !holder) return;
    holder->SetPosition(Vector3::SmoothDamp(holder->Position(), head->TransformPoint(_offsetPos), _currentVel,
                                            FOLLOW_SMOOTH_TIME, Mathf::INFINITY_F, Time::DeltaTime()));
    const Quaternion facing = Quaternion::LookRotation(head->Forward(), Vector3::Up());
    // The turn is capped per frame, not per second: at 72 frames a second the canvas turns at most
    // 72 degrees in a second.
    holder->SetRotation(Quaternion::RotateTowards(holder->Rotation(), facing, FOLLOW_DEGREES_PER_FRAME));
}

Routine FloatingLogoController::InitializeAfterDelay() {
    co_await WaitSeconds{INITIALIZE_DELAY};
    Initialize();
}

void FloatingLogoController::Initialize() {
    PlayerVR* player = PlayerVR::Instance();
    if (player) {
        _targetTransform = player->mainCamera;
    } else if (Camera* camera = Camera::Main()) {
        _targetTransform = &camera->GetTransform();
    }

    if (Transform* holder = canvasHolder.Get(); holder && _targetTransform) {
        Transform& head = *_targetTransform;
        holder->SetPositionAndRotation(head.TransformPoint(_offsetPos), head.Rotation() * _offsetRot);
        // Detached with its world pose kept, so that a moving parent no longer carries the canvas
        // along and OnEveryFrame alone makes it follow.
        holder->SetParent(nullptr, true);
    }

    const Ref<FloatingLogoController> self(this);
    const Ref<ScreenFader> fader = player ? player->fader : Ref<ScreenFader>();
    SequenceHandle show = Tweens::Sequence();
    show.AppendCallback([fader] {
            if (fader) fader->DoFadeIn();
        })
        .AppendInterval(FADE_SECONDS);
    if (CanvasGroup* group = _cg.Get()) {
        show.Append(FadeAlpha(*group, 1, FADE_SECONDS));
    } else {
        // An equal pause replaces the fade when there is no canvas group, so _canProgress turns
        // true at the same time: 1 + 1 + 3 = 5 s after Initialize with the default interval.
        show.AppendInterval(FADE_SECONDS);
    }
    show.AppendInterval(_mainInterval)
        .AppendCallback([self] {
            if (self) self->_canProgress = true;
        })
        .SetTarget([self] { return static_cast<bool>(self); });

    StartRoutine(LoadMenuAsync());
    _initialized = true;
}

Routine FloatingLogoController::LoadMenuAsync() {
    const std::shared_ptr<AsyncSceneLoad> load = Engine::Current().Scenes().LoadAsync(MENU_SCENE);
    if (!load) co_return;
    // Held back before the first wait; otherwise the menu could replace this scene as soon as it
    // had loaded.
    load->SetAllowSceneActivation(false);
    while (static_cast<double>(load->Progress()) < READY_PROGRESS || !_canProgress) co_await NextFrame{};
    CanvasGroup* group = _cg.Get();
    if (!group) {
        load->SetAllowSceneActivation(true);
        co_return;
    }
    // The callback shares ownership of the load, which must outlive this routine until the fade is
    // done.
    FadeAlpha(*group, 0, FADE_SECONDS).OnComplete([load] { load->SetAllowSceneActivation(true); });
}

}  // namespace ballpoint
