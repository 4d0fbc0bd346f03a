/*
 * Connects scene loads and callers elsewhere in the game with the separate parts of the player
 * rig. OnCreated finds the locomotion component, and while the rig is enabled two subscriptions to
 * the same scene event switch smooth locomotion and refresh the fader and UI camera. The other
 * methods look their parts up at the moment of the call, so a part that is not set is skipped or
 * answered with a fallback.
 */
#include "rig/PlayerVR.h"

#include "engine/content/Registration.h"
#include "engine/core/SingleInstance.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "handtracking/HandTrackingSystem.h"
#include "rig/HandCollision.h"
#include "rig/ScreenFader.h"
#include "rig/SmoothLocomotion.h"

namespace ballpoint {

namespace {

const ComponentRegistration<PlayerVR> REGISTRATION("PlayerVR");

// Found on read only: no copy check at creation, nothing kept across loads.
constexpr InstanceRule PLAYER_RULE{false, true, false, true, nullptr};

template <class T>
std::vector<T*> BelowAnchor(const Ref<Transform>& anchor) {
    // An anchor that is not set gives an empty list, so the loops over it simply do nothing.
    if (Transform* transform = anchor.Get()) return transform->Owner().template GetComponentsInChildren<T>(true);
    return {};
}

}  // namespace

PlayerVR* PlayerVR::Instance() { return SingleInstance<PlayerVR>::Get(PLAYER_RULE); }

void PlayerVR::Describe(Describer<PlayerVR>& d) {
    // The cast picks the public bool overload; the bare name would be ambiguous with the private
    // one that takes a scene state.
    d.Field("mainCamera", &PlayerVR::mainCamera)
        .Field("uiCamera", &PlayerVR::uiCamera)
        .Field("fader", &PlayerVR::fader)
        .Field("leftIndexFingerTip", &PlayerVR::leftIndexFingerTip)
        .Field("rightIndexFingerTip", &PlayerVR::rightIndexFingerTip)
        .Field("handTrackingSystem", &PlayerVR::handTrackingSystem)
        .Field("rightHandAnchor", &PlayerVR::rightHandAnchor)
        .Field("leftHandAnchor", &PlayerVR::leftHandAnchor)
        .Field("handRenderers", &PlayerVR::handRenderers)
        .Method("SetSmoothLocomotion", static_cast<void (PlayerVR::*)(bool)>(&PlayerVR::SetSmoothLocomotion))
        .Method("SetHandsColliders", &PlayerVR::SetHandsColliders)
        .Method("SetHandsRenderers", &PlayerVR::SetHandsRenderers);
}

void PlayerVR::OnCreated() { smoothLocomotion = Owner().GetComponentInChildren<SmoothLocomotion>(true); }

void PlayerVR::OnEnabled() {
    // The callbacks capture this, so the subscriptions live in members and OnDisabled must end
    // them; otherwise a disabled rig would still react to scene loads.
    _smoothLocomotionOnLoad =
        SceneAnnouncement::onSceneLoaded.Subscribe([this](SceneAnnouncement::State state) { SetSmoothLocomotion(state); });
    _uiCameraOnLoad = SceneAnnouncement::onSceneLoaded.Subscribe([this](SceneAnnouncement::State state) { RefreshUICamera(state); });
}

void PlayerVR::OnDisabled() {
    _smoothLocomotionOnLoad.Reset();
    _uiCameraOnLoad.Reset();
}

Vector3 PlayerVR::GetIndexTipPosition(ControllerHand hand) const {
    const bool left = hand == ControllerHand::Left;
    if (const HandTrackingSystem* handTracking = handTrackingSystem.Get(); handTracking && handTracking->IsHandTracking) {
        return left ? handTracking->LeftIndexPosition : handTracking->RightIndexPosition;
    }
    const Transform* tip = (left ? leftIndexFingerTip : rightIndexFingerTip).Get();
    // Without a tip the answer is the origin, which a caller cannot tell from a fingertip that is
    // really there.
    return tip ? tip->Position() : Vector3::Zero();
}

Transform* PlayerVR::GetIndexTipTransform(ControllerHand hand) const {
    const bool left = hand == ControllerHand::Left;
    // Tracking decides the source alone: a missing index bone does not fall back to the controller
    // model's tip.
    if (const HandTrackingSystem* handTracking = handTrackingSystem.Get(); handTracking && handTracking->IsHandTracking) {
        return (left ? handTracking->LeftIndexTransform : handTracking->RightIndexTransform).Get();
    }
    return (left ? leftIndexFingerTip : rightIndexFingerTip).Get();
}

void PlayerVR::SetSmoothLocomotion(bool enabled) {
    if (SmoothLocomotion* locomotion = smoothLocomotion.Get()) locomotion->SetEnabled(enabled);
}

void PlayerVR::SetHandsColliders(bool enabled) {
    if (HandTrackingSystem* handTracking = handTrackingSystem.Get()) handTracking->SetHandTrackingColliders(enabled);
    for (const Ref<Transform>* anchor : {&leftHandAnchor, &rightHandAnchor}) {
        for (HandCollision* collision : BelowAnchor<HandCollision>(*anchor)) collision->SetColliders(enabled);
    }
}

void PlayerVR::SetHandsRenderers(bool enabled) {
    if (HandTrackingSystem* handTracking = handTrackingSystem.Get()) handTracking->SetHandTrackingRenderers(enabled);
    for (const Ref<Transform>* anchor : {&leftHandAnchor, &rightHandAnchor}) {
        for (Renderer* renderer : BelowAnchor<Renderer>(*anchor)) renderer->SetEnabled(enabled);
    }
}

// The comparison yields a bool, so this calls the public overload and not itself.
void PlayerVR::SetSmoothLocomotion(SceneAnnouncement::State state) { SetSmoothLocomotion(state == SceneAnnouncement::State::Freemode); }

// Only the menu changes the fade here. ScreenFader skips its own cover-and-clear for the menu
// state, so the dimming started here is not cleared by that load. The UI camera is refreshed for
// every state.
void PlayerVR::RefreshUICamera(SceneAnnouncement::State state) {
    if (state == SceneAnnouncement::State::Menu) {
        if (ScreenFader* screenFader = fader.Get()) screenFader->SetFadeLevel(MENU_FADE_LEVEL);
    }
    Camera* camera = uiCamera.Get();
    if (!camera) return;
    // Switching it off and on with a fresh clear mode makes it draw over the faded view again.
    camera->SetEnabled(false);
    // Passing through Nothing makes the mode change even when it was DepthOnly already; DepthOnly
    // must come last because it is the mode that stays.
    camera->clearMode = CameraClearMode::Nothing;
    camera->clearMode = CameraClearMode::DepthOnly;
    camera->SetEnabled(true);
}

}  // namespace ballpoint
