/*
 * Builds a coloured cover in front of the camera and animates its canvas group's alpha. Fade
 * requests go through StartFade, which runs doFade as a routine, and every step is written by
 * updateImageAlpha, which also switches the cover on and off. Without a canvas group a request
 * only stops the running fade. A scene load sets the level directly and leaves the clearing to a
 * second, delayed routine.
 */
#include "rig/ScreenFader.h"

#include "engine/content/Registration.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"

namespace ballpoint {

namespace {
const ComponentRegistration<ScreenFader> REGISTRATION("ScreenFader");

constexpr Vector3 COVER_OFFSET{0, 0, 0.03f};
}  // namespace

void ScreenFader::Describe(Describer<ScreenFader>& describer) {
    describer.Field("FadeOnSceneLoaded", &ScreenFader::FadeOnSceneLoaded)
        .Field("FadeColor", &ScreenFader::FadeColor)
        .Field("FadeInSpeed", &ScreenFader::FadeInSpeed)
        .Field("FadeOutSpeed", &ScreenFader::FadeOutSpeed)
        .Field("SceneFadeInDelay", &ScreenFader::SceneFadeInDelay)
        .Method("DoFadeIn", &ScreenFader::DoFadeIn)
        .Method("DoFadeOut", &ScreenFader::DoFadeOut)
        .Method("SetFadeLevel", &ScreenFader::SetFadeLevel);
}

void ScreenFader::OnCreated() { initialize(); }

void ScreenFader::initialize() {
    // Must come before the canvas search: the cover holds a canvas itself, and when it hangs from
    // this object a repeated call would find it and destroy the owner.
    if (fadeObject) return;
    if (Owner().GetComponentInChildren<Canvas>(true)) {
        Destroy(Owner());
        return;
    }
    Transform& head = CoverParent();

    SceneObject& cover = SceneObject::Create("ScreenFader", &head);
    cover.GetTransform().SetLocalPositionAndRotation(COVER_OFFSET, Quaternion::Identity());
    fadeObject = &cover;
    Canvas& canvas = cover.AddComponent<Canvas>();
    fadeCanvas = &canvas;
    CanvasGroup& group = cover.AddComponent<CanvasGroup>();
    group.interactable = false;
    canvasGroup = &group;
    Image& image = cover.AddComponent<Image>();
    // The colour is copied once, so changing FadeColor later does not recolour the cover; only its
    // alpha is read again, on scene loads.
    image.color = FadeColor;
    image.raycastTarget = false;
    fadeImage = &image;

    RectTransform& rect = cover.AddComponent<RectTransform>();
    rect.SetAnchorMin({1, 0});
    rect.SetAnchorMax({0, 1});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta({0.2f, 0.2f});
    cover.GetTransform().SetLocalScale({2, 2, 0});
    fadeObjectRect = &rect;
}

Transform& ScreenFader::CoverParent() {
    // Its own object first: while a scene loads, the main camera of the scene being left may
    // still be the one registered.
    if (Owner().CompareTag(Tags::MAIN_CAMERA)) return GetTransform();
    if (Camera* camera = Camera::Main()) return camera->GetTransform();
    return GetTransform();
}

void ScreenFader::OnEnabled() {
    _sceneLoaded = SceneAnnouncement::onSceneLoaded.Subscribe([this](SceneAnnouncement::State state) { OnSceneLoaded(state); });
}

void ScreenFader::OnDisabled() { _sceneLoaded.Reset(); }

float ScreenFader::CurrentLevel() const {
    const CanvasGroup* group = canvasGroup.Get();
    return group ? group->alpha : 0;
}

// _fadeTarget keeps its old value after a fade ends, so it counts only while the routine runs.
float ScreenFader::TargetLevel() const { return fadeRoutine.IsRunning() ? _fadeTarget : CurrentLevel(); }

void ScreenFader::DoFadeIn() {
    // Stopped first, because two running fades would both write the alpha.
    StopRoutine(fadeRoutine);
    if (canvasGroup) StartFade(1);
}

void ScreenFader::DoFadeOut() {
    StopRoutine(fadeRoutine);
    if (canvasGroup) StartFade(0);
}

void ScreenFader::SetFadeLevel(float fadeLevel) {
    StopRoutine(fadeRoutine);
    if (canvasGroup) StartFade(fadeLevel);
}

void ScreenFader::StartFade(float alphaTo) {
    _fadeTarget = alphaTo;
    fadeRoutine = StartRoutine(doFade(CurrentLevel(), alphaTo));
}

Routine ScreenFader::doFade(float alphaFrom, float alphaTo) {
    float alpha = alphaFrom;
    updateImageAlpha(alpha);
    // The clamping below lands exactly on the target, which this test needs in order to end. From
    // 0 to 1 at speed 6 with frames of 0.02 s, each step adds 0.12: 0.96 after eight steps, then 1
    // on the ninth.
    while (alpha != alphaTo) {
        // Compares with the starting level, so the direction stays fixed for the whole fade.
        if (alphaTo > alphaFrom) {
            alpha = std::min(alpha + Time::DeltaTime() * FadeInSpeed, alphaTo);
        } else {
            alpha = std::max(alpha - Time::DeltaTime() * FadeOutSpeed, alphaTo);
        }
        updateImageAlpha(alpha);
        co_await EndOfFrame{};
    }
    co_await EndOfFrame{};
    updateImageAlpha(alphaTo);
}

void ScreenFader::updateImageAlpha(float alphaValue) {
    CanvasGroup* group = canvasGroup.Get();
    if (!group) return;
    SceneObject& cover = group->Owner();
    // Level 0 left the cover inactive, so it has to be switched on before a new level can show.
    if (!cover.ActiveSelf()) cover.SetActive(true);
    group->alpha = alphaValue;
    if (alphaValue == 0) cover.SetActive(false);
}

void ScreenFader::OnSceneLoaded(SceneAnnouncement::State state) {
    // The menu is left out because PlayerVR dims the view there.
    if (!FadeOnSceneLoaded || state == SceneAnnouncement::State::Menu || !fadeObject) return;
    updateImageAlpha(FadeColor.a);
    StartRoutine(fadeOutWithDelay(SceneFadeInDelay));
}

Routine ScreenFader::fadeOutWithDelay(float seconds) {
    co_await WaitSeconds{seconds};
    // Goes through DoFadeOut, so it replaces whatever fade is running when the wait ends.
    DoFadeOut();
}

}  // namespace ballpoint
