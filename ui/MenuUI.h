#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace ballpoint {

class HoverButton;
class LeaderboardData;
class LevelButton;
class Material;
class SceneObject;
class TextLabel;

// The menu scene: a main panel (START, level mode, free mode, settings, tutorial, exit), a level
// panel with a grid of six level buttons per tab, the selected level's name and its leaderboard, a
// free-mode panel, a settings panel and an are-you-sure panel for quitting. Every start sets
// LevelManager::currentLevel, hides the panels, covers the view, fades the music and loads the
// scene 1 s later; a newer start replaces a pending one.
//
// Buttons are bound at creation to their down events (the level buttons, by their
// button-carrying event, while the menu is enabled); yes and no on their up events while the
// are-you-sure panel is open.
class MenuUI : public Component {
public:
    static constexpr std::string_view TUTORIAL_PLAYED = "tutorial_played";
    static constexpr int LEVELS_PER_TAB = 6;

    Ref<HoverButton> startButton;
    Ref<HoverButton> levelModeButton;
    Ref<HoverButton> freeModeButton;
    Ref<HoverButton> settingsButton;
    Ref<HoverButton> exitButton;
    Ref<HoverButton> levelModeStartButton;
    Ref<HoverButton> freeModeStartButton;
    // Each tab arrow has a text label and a mesh renderer among its children.
    Ref<HoverButton> previousTabButton;
    Ref<HoverButton> nextTabButton;
    Ref<HoverButton> tutorialButton;
    Ref<SceneObject> mainPanel;
    Ref<SceneObject> levelModePanel;
    Ref<SceneObject> freeModePanel;
    Ref<SceneObject> settingsPanel;
    Ref<SceneObject> areYouSurePanel;
    Ref<HoverButton> yesButton;
    Ref<HoverButton> noButton;
    // One tab's worth of slots.
    std::vector<Ref<LevelButton>> levelButtons;
    Ref<TextLabel> selectedLevelText;
    std::shared_ptr<Material> lockedMaterial;
    std::shared_ptr<Material> unlockedMaterial;
    Ref<TextLabel> leaderboardTitle;
    Ref<LeaderboardData> leaderboardData;

    // Selected level number minus 1.
    int currentSelectedLevelIndex = 0;
    int currentSelectedTabIndex = 0;
    // The number of levels; from the catalogue at creation.
    int lastLevel = 12;
    int lastTabIndex = 1;
    // The pending scene load; empty when none is pending.
    RoutineHandle loadLevelRoutine;

    void OpenMainPanel();
    void OpenLevelModePanel();
    void OpenFreeModePanel();
    void OpenSettingsPanel();
    void OpenAreYouSurePanel();
    void HideAll();
    void Exit();

    void NextTab();
    void PreviousTab();
    void SetLevelTexts();
    void HandleTabArrows();
    // Selects the level written on the button's label, unless that level is locked.
    void SelectLevel(HoverButton* button);

    void StartLevel();
    void StartFreemode();
    void StartUncompletedLevel();
    void StartTutorial();

    // Waits 1 s of game time, loads the scene replacing the current ones, clears loadLevelRoutine.
    Routine LoadLevelRoutine(std::string sceneName);

    static void Describe(Describer<MenuUI>& describer);

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFirstActive() override;

private:
    void LeaveTowards(std::string sceneName);
    // Shows `shown` and hides the side panels and the question (the main panel as `main` says).
    void ShowOnly(const Ref<SceneObject>& shown, bool hideMain);
    void ClearAnswers();
    // Greys every slot's label and whitens the selected level's, if it is on this tab.
    void HighlightSelected();
    bool Selectable(int levelNumber) const;
    void ShowArrow(const Ref<HoverButton>& arrow, bool active);

    std::vector<Subscription> _levelButtonSubscriptions;
};

}  // namespace ballpoint
