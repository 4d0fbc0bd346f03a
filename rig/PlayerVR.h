#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "state/SceneAnnouncement.h"
#include "input/ControllerHand.h"

namespace ballpoint {

template <class C>
class Describer;
class Camera;
class HandTrackingSystem;
class Renderer;
class ScreenFader;
class SmoothLocomotion;

// The game's facade over the player rig: head camera, fader, hand-tracking system and the index
// fingertips, whichever way the player plays. Fingertip questions are answered from the tracked
// index bones while hands are tracked, from the controller hand models' tip points otherwise; any
// hand but Left counts as the right one. Reacts to every scene load: smooth locomotion only in free
// mode, and in the menu a dimmed view with the UI camera drawn over it.
//
// One per scene's rig, found on demand; not kept across scene loads and not checked for copies.
class PlayerVR : public Component {
public:
    static constexpr float MENU_FADE_LEVEL = 0.97f;

    static PlayerVR* Instance();

    static void Describe(Describer<PlayerVR>& d);

    Ref<Transform> mainCamera;
    Ref<Camera> uiCamera;
    Ref<ScreenFader> fader;
    Ref<Transform> leftIndexFingerTip;
    Ref<Transform> rightIndexFingerTip;
    Ref<HandTrackingSystem> handTrackingSystem;
    Ref<Transform> rightHandAnchor;
    Ref<Transform> leftHandAnchor;
    std::vector<Ref<Renderer>> handRenderers;
    // The first one on the rig's object or below, found at creation.
    Ref<SmoothLocomotion> smoothLocomotion;

    Vector3 GetIndexTipPosition(ControllerHand hand) const;
    // May be null while tracked hands have no index bone yet.
    Transform* GetIndexTipTransform(ControllerHand hand) const;

    void SetSmoothLocomotion(bool enabled);
    // Tracked-hand colliders, then every hand-collision component below both anchors (inactive too).
    void SetHandsColliders(bool enabled);
    // Tracked-hand renderers, then every renderer below both anchors (inactive too).
    void SetHandsRenderers(bool enabled);

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void SetSmoothLocomotion(SceneAnnouncement::State state);
    void RefreshUICamera(SceneAnnouncement::State state);

    Subscription _smoothLocomotionOnLoad;
    Subscription _uiCameraOnLoad;
};

}  // namespace ballpoint
