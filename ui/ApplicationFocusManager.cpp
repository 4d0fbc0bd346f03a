/*
 * Turns headset focus events and application pauses into two reactions, one for losing focus and
 * one for getting it back. The subscriptions live from OnEnabled to OnDisabled, and
 * OnApplicationPause leads to the same two methods. Both methods read the game state afresh when
 * called and keep no record of earlier events, so repeated events are handled by the state check
 * alone.
 */
#include "ui/ApplicationFocusManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/content/Registration.h"
#include "engine/core/SceneQuery.h"
#include "engine/xr/HeadsetRuntime.h"
#include "flow/GameState.h"
#include "rig/PlayerVR.h"
#include "ui/PauseUI.h"

namespace ballpoint {

namespace {

const ComponentRegistration<ApplicationFocusManager> REGISTRATION("ApplicationFocusManager");

void ShowHands(bool shown) {
    if (PlayerVR* player = PlayerVR::Instance()) {
        player->SetHandsColliders(shown);
        player->SetHandsRenderers(shown);
    }
}

// With no GameState the answer is Menu, so a loss of focus then does not press the pause button.
SceneAnnouncement::State CurrentState() {
    const GameState* state = GameState::Instance();
    return state ? state->currentState : SceneAnnouncement::State::Menu;
}

}  // namespace

void ApplicationFocusManager::Describe(Describer<ApplicationFocusManager>&) {}

void ApplicationFocusManager::OnCreated() {
    _duplicate = SingleInstance<ApplicationFocusManager>::ClaimAtCreation(*this, RULE);
}

void ApplicationFocusManager::OnEnabled() {
    // A second copy can still get these callbacks after its claim failed; without this test it
    // would react to events alongside the real instance.
    if (_duplicate) return;
    // Both lambdas hold a plain this pointer, which is why the subscriptions are kept and dropped
    // again in OnDisabled.
    auto lost = [this] { OnFocusLost(); };
    auto acquired = [this] { OnFocusAquired(); };
    _focusSubscriptions.push_back(HeadsetRuntime::inputFocusLost.Subscribe(lost));
    _focusSubscriptions.push_back(HeadsetRuntime::vrFocusLost.Subscribe(lost));
    _focusSubscriptions.push_back(HeadsetRuntime::headsetUnmounted.Subscribe(lost));
    _focusSubscriptions.push_back(HeadsetRuntime::inputFocusAcquired.Subscribe(acquired));
    _focusSubscriptions.push_back(HeadsetRuntime::vrFocusAcquired.Subscribe(acquired));
    _focusSubscriptions.push_back(HeadsetRuntime::headsetMounted.Subscribe(acquired));
}

void ApplicationFocusManager::OnDisabled() { _focusSubscriptions.clear(); }

void ApplicationFocusManager::OnApplicationPause(bool paused) {
    if (_duplicate) return;
    if (paused) {
        OnFocusLost();
    } else {
        OnFocusAquired();
    }
}

void ApplicationFocusManager::OnFocusLost() {
    const SceneAnnouncement::State state = CurrentState();
    // Several sources can report the same loss. Once the state is Paused, a repeat does not press
    // the button again.
    if (state != SceneAnnouncement::State::Menu && state != SceneAnnouncement::State::Paused) {
        if (PauseUI* pause = FindFirst<PauseUI>()) pause->OnPauseButton();
    }
    // Hands and sound go off in the menu and when already paused too, not just when the game gets
    // paused here.
    ShowHands(false);
    AudioListener::SetVolume(0);
}

void ApplicationFocusManager::OnFocusAquired() {
    ShowHands(true);
    if (CurrentState() == SceneAnnouncement::State::Paused) {
        if (PauseUI* pause = FindFirst<PauseUI>()) pause->Reposition();
    }
    // Volume goes to 1, not to a value remembered from before the loss.
    AudioListener::SetVolume(1);
}

}  // namespace ballpoint
