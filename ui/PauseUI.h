#pragma once

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "state/SceneAnnouncement.h"

namespace ballpoint {

class HoverButton;
class SceneObject;

// The pause panel. The controller's start button (read from the headset runtime directly) or a
// loss of focus opens it half a metre in front of the eyes: the level stops, smooth locomotion
// stops, the view dims to 0.97 and the table hides. It offers resume, restart, settings, back to
// the menu and exit, the last three behind an are-you-sure question. Pausing never changes the time
// scale: the level is stopped instead.
//
// Buttons are bound at creation to their up events; yes and no while the question is open.
class PauseUI : public Component {
public:
    static constexpr float PANEL_DISTANCE = 0.5f;
    static constexpr float DIMMED = 0.97f;

    Ref<SceneObject> holder;
    Ref<HoverButton> resumeButton;
    Ref<HoverButton> restartButton;
    Ref<HoverButton> settingsButton;
    Ref<HoverButton> menuButton;
    Ref<HoverButton> exitButton;
    Ref<SceneObject> settingsTab;
    Ref<SceneObject> mainPanel;
    Ref<SceneObject> areYouSurePanel;
    Ref<HoverButton> yesButton;
    Ref<HoverButton> noButton;
    Ref<SceneObject> table;
    SceneAnnouncement::State previousState = SceneAnnouncement::State::Menu;

    // Raised on pausing and on resuming.
    static inline Event<PauseUI> onPause;
    static inline Event<PauseUI> onResume;

    // Hides when paused, shows otherwise.
    void OnPauseButton();
    void Show();
    void Hide();
    // Shows the panel in front of the head, facing the player, and hides the table.
    void Reposition();
    void Resume() { Hide(); }
    void Restart();
    void Settings();
    void Menu();
    void Exit();
    void OpenAreYouSureExit();
    void OpenAreYouSureRestart();
    void OpenAreYouSureMenu();
    void OpenMainPanel();

    static void Describe(Describer<PauseUI>& describer);

protected:
    void OnCreated() override;
    void OnEveryFrame() override;

private:
    void AskBefore(void (PauseUI::*action)());
};

}  // namespace ballpoint
