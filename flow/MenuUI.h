#pragma once

#include <string>
#include <string_view>

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace ballpoint {

class HoverButton;
class SceneObject;

// The menu's ways out of the menu scene: a chosen level, free mode, the tutorial, or START's first
// uncompleted level (the tutorial the very first time). Each sets LevelManager::currentLevel, hides
// the panels, covers the view, fades the music and loads the scene 1 s later; a newer choice
// replaces a pending one. The panels and the level grid belong to the menu's own work.
class MenuUI : public Component {
public:
    static constexpr std::string_view TUTORIAL_PLAYED = "tutorial_played";

    Ref<HoverButton> startButton;
    Ref<HoverButton> levelModeStartButton;
    Ref<HoverButton> freeModeStartButton;
    Ref<HoverButton> tutorialButton;
    Ref<SceneObject> mainPanel;
    Ref<SceneObject> levelModePanel;
    Ref<SceneObject> freeModePanel;
    Ref<SceneObject> settingsPanel;
    Ref<SceneObject> areYouSurePanel;

    // Selected level number minus 1.
    int currentSelectedLevelIndex = 0;
    // The pending scene load; empty when none is pending.
    RoutineHandle loadLevelRoutine;

    void StartLevel();
    void StartFreemode();
    void StartUncompletedLevel();
    void StartTutorial();
    void HideAll();

    // Waits 1 s of game time, loads the scene replacing the current ones, clears loadLevelRoutine.
    Routine LoadLevelRoutine(std::string sceneName);

    static void Describe(Describer<MenuUI>& describer);

protected:
    void OnCreated() override;

private:
    void LeaveTowards(std::string sceneName);
};

}  // namespace ballpoint
