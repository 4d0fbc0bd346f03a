#pragma once

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "state/SceneAnnouncement.h"

namespace ballpoint {

class Canvas;
class CanvasGroup;
class Image;
class RectTransform;

// Covers the view with FadeColor to a fade level: 0 is a clear view, 1 fully covered. DoFadeIn
// covers, DoFadeOut clears. The cover is a world-space image hung 3 cm in front of the main camera,
// whose canvas group's alpha is the level; it is switched off exactly at level 0.
//
// Every request stops the running fade and starts from the present level, so the newest one wins.
// After a level or free-mode scene loads, the view is covered at once and cleared SceneFadeInDelay
// later; that delayed clearing is not the running fade and is not stopped by later requests.
//
// Belongs on the main camera's object: the cover is built at creation, and a fader whose object
// already holds a canvas removes its object instead.
class ScreenFader : public Component {
public:
    static void Describe(Describer<ScreenFader>& describer);

    bool FadeOnSceneLoaded = true;
    Color FadeColor = Color::Black();
    // Levels per second. The teleport overwrites FadeInSpeed with its own speed, for good.
    float FadeInSpeed = 6;
    float FadeOutSpeed = 6;
    float SceneFadeInDelay = 1;

    Ref<SceneObject> fadeObject;
    Ref<RectTransform> fadeObjectRect;
    Ref<Canvas> fadeCanvas;
    Ref<CanvasGroup> canvasGroup;
    Ref<Image> fadeImage;
    RoutineHandle fadeRoutine;

    virtual void DoFadeIn();
    virtual void DoFadeOut();
    virtual void SetFadeLevel(float fadeLevel);

    // The present level: the cover's alpha (0 without a cover).
    float CurrentLevel() const;
    // Where the running fade is heading; the present level when none runs.
    float TargetLevel() const;

protected:
    virtual void initialize();
    virtual void updateImageAlpha(float alphaValue);

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    Transform& CoverParent();
    void StartFade(float alphaTo);
    Routine doFade(float alphaFrom, float alphaTo);
    void OnSceneLoaded(SceneAnnouncement::State state);
    Routine fadeOutWithDelay(float seconds);

    float _fadeTarget = 0;
    Subscription _sceneLoaded;
};

}  // namespace ballpoint
