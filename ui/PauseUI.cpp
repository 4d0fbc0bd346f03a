/*
 * Opens and closes the pause panel and carries out its choices. The headset's Start button reaches
 * OnPauseButton, which picks Show or Hide by the game state. Show keeps the state it replaces, and
 * Hide puts it back, so the two must alternate. Restart, menu and exit first go through AskBefore,
 * which binds the chosen action to the yes button until OpenMainPanel unbinds it.
 */
#include "ui/PauseUI.h"

#include "engine/content/Registration.h"
#include "engine/core/Engine.h"
#include "engine/core/RefActivation.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/xr/HeadsetRuntime.h"
#include "flow/GameState.h"
#include "flow/LevelManager.h"
#include "rig/PlayerVR.h"
#include "rig/ScreenFader.h"
#include "ui/HoverButton.h"

namespace ballpoint {

namespace {

const ComponentRegistration<PauseUI> REGISTRATION("PauseUI");

// Null without a player or a fader; callers then skip the dimming and the rest of the pause still
// works.
ScreenFader* PlayerFader() {
    PlayerVR* player = PlayerVR::Instance();
    return player ? player->fader.Get() : nullptr;
}

}  // namespace

void PauseUI::Describe(Describer<PauseUI>& describer) {
    describer.Field("holder", &PauseUI::holder)
        .Field("resumeButton", &PauseUI::resumeButton)
        .Field("restartButton", &PauseUI::restartButton)
        .Field("settingsButton", &PauseUI::settingsButton)
        .Field("menuButton", &PauseUI::menuButton)
        .Field("exitButton", &PauseUI::exitButton)
        .Field("settingsTab", &PauseUI::settingsTab)
        .Field("mainPanel", &PauseUI::mainPanel)
        .Field("areYouSurePanel", &PauseUI::areYouSurePanel)
        .Field("yesButton", &PauseUI::yesButton)
        .Field("noButton", &PauseUI::noButton)
        .Field("table", &PauseUI::table)
        .Method("OnPauseButton", &PauseUI::OnPauseButton)
        .Method("Resume", &PauseUI::Resume)
        .Method("Settings", &PauseUI::Settings)
        .Method("OpenAreYouSureExit", &PauseUI::OpenAreYouSureExit)
        .Method("OpenAreYouSureRestart", &PauseUI::OpenAreYouSureRestart)
        .Method("OpenAreYouSureMenu", &PauseUI::OpenAreYouSureMenu)
        .Method("OpenMainPanel", &PauseUI::OpenMainPanel);
}

void PauseUI::OnCreated() {
    auto wire = [this](const Ref<HoverButton>& button, void (PauseUI::*handler)()) {
        if (HoverButton* found = button.Get()) found->onButtonUp.AddListener(*this, handler);
    };
    wire(resumeButton, &PauseUI::Resume);
    wire(restartButton, &PauseUI::OpenAreYouSureRestart);
    wire(settingsButton, &PauseUI::Settings);
    wire(menuButton, &PauseUI::OpenAreYouSureMenu);
    wire(exitButton, &PauseUI::OpenAreYouSureExit);
}

void PauseUI::OnEveryFrame() {
    if (HeadsetRuntime::WentDown(RuntimeButton::Start, RuntimeController::Active)) OnPauseButton();
}

// The game state decides, not whether the panel is visible. Without a GameState each press shows
// the panel again.
void PauseUI::OnPauseButton() {
    const GameState* state = GameState::Instance();
    if (state && state->currentState == SceneAnnouncement::State::Paused) {
        Hide();
    } else {
        Show();
    }
}

void PauseUI::Show() {
    if (GameState* state = GameState::Instance()) {
        // Saved before it is overwritten. A second Show while paused would save Paused itself, and
        // Hide could then no longer leave the pause.
        previousState = state->currentState;
        state->currentState = SceneAnnouncement::State::Paused;
    }
    Reposition();
    if (LevelManager* level = LevelManager::Instance()) level->StopLevel();
    PlayerVR* player = PlayerVR::Instance();
    if (player) player->SetSmoothLocomotion(false);
    if (ScreenFader* fader = PlayerFader()) fader->SetFadeLevel(DIMMED);
    onPause.Raise();
}

void PauseUI::Hide() {
    if (GameState* state = GameState::Instance()) state->currentState = previousState;
    SetActive(holder, false);
    SetActive(table, true);
    // Set by the mode rather than restored: smooth locomotion comes back in free mode and stays
    // off in a level.
    if (PlayerVR* player = PlayerVR::Instance()) player->SetSmoothLocomotion(LevelManager::IsFreeMode());
    if (ScreenFader* fader = PlayerFader()) fader->DoFadeOut();
    onResume.Raise();
}

// Places the panel once per pause, so it does not follow the head afterwards. Without a camera it
// opens where it last stood; without a holder the table stays visible too.
void PauseUI::Reposition() {
    SceneObject* panel = holder.Get();
    if (!panel) return;
    panel->SetActive(true);
    const PlayerVR* player = PlayerVR::Instance();
    if (const Transform* head = player ? player->mainCamera.Get() : nullptr) {
        Transform& transform = panel->GetTransform();
        // The position comes first, because the direction LookAt turns to depends on where the
        // panel stands.
        transform.SetPosition(head->Position() + head->Forward() * PANEL_DISTANCE);
        // Looking at the camera puts the panel's back to the player; half a turn shows its front.
        transform.LookAt(*head);
        transform.Rotate(Vector3::Up(), 180.0f, Space::Self);
    }
    SetActive(table, false);
}

// Hides only the holder and leaves the rest to the level's reload; unlike Hide, this raises no
// onResume.
void PauseUI::Restart() {
    SetActive(holder, false);
    if (LevelManager* level = LevelManager::Instance()) level->Reload();
}

void PauseUI::Menu() {
    SetActive(holder, false);
    if (LevelManager* level = LevelManager::Instance()) level->LoadMenu();
}

void PauseUI::Exit() { Application::Quit(); }

void PauseUI::Settings() { SetActive(settingsTab, true); }

// The main panel is hidden so that no second question can be started from it while this one is
// open. Both answers act on release and get their listeners anew for each question.
void PauseUI::AskBefore(void (PauseUI::*action)()) {
    SetActive(mainPanel, false);
    SetActive(areYouSurePanel, true);
    if (HoverButton* yes = yesButton.Get()) yes->onButtonUp.AddListener(*this, action);
    if (HoverButton* no = noButton.Get()) no->onButtonUp.AddListener(*this, &PauseUI::OpenMainPanel);
}

void PauseUI::OpenAreYouSureExit() { AskBefore(&PauseUI::Exit); }

void PauseUI::OpenAreYouSureRestart() { AskBefore(&PauseUI::Restart); }

void PauseUI::OpenAreYouSureMenu() { AskBefore(&PauseUI::Menu); }

void PauseUI::OpenMainPanel() {
    SetActive(areYouSurePanel, false);
    SetActive(mainPanel, true);
    // Without this, answering no to a restart and then yes to an exit would run both actions,
    // since the restart would still be bound to yes.
    for (const Ref<HoverButton>* answer : {&yesButton, &noButton}) {
        if (HoverButton* button = answer->Get()) button->onButtonUp.RemoveAllListeners();
    }
}

}  // namespace ballpoint
