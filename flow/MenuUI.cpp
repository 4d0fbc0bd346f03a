/*
 * Turns presses of the menu's four start buttons into a scene change. OnCreated binds each button
 * to a handler, the handlers look up the level catalogue and put the chosen level in
 * LevelManager::currentLevel, and LeaveTowards starts the fades and the delayed load. The level is
 * stored before the load is scheduled, so it is in place when the new scene comes up. Without a
 * catalogue a press leaves the level and the panels as they are.
 */
#include "flow/MenuUI.h"

#include "engine/content/Registration.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/settings/Settings.h"
#include "flow/LevelData.h"
#include "flow/LevelDataHolder.h"
#include "flow/LevelManager.h"
#include "flow/SceneExit.h"
#include "ui/HoverButton.h"

namespace ballpoint {

namespace {
const ComponentRegistration<MenuUI> REGISTRATION("MenuUI");
constexpr float LOAD_DELAY = 1.0f;
}  // namespace

void MenuUI::Describe(Describer<MenuUI>& describer) {
    describer.Field("startButton", &MenuUI::startButton)
        .Field("levelModeStartButton", &MenuUI::levelModeStartButton)
        .Field("freeModeStartButton", &MenuUI::freeModeStartButton)
        .Field("tutorialButton", &MenuUI::tutorialButton)
        .Field("mainPanel", &MenuUI::mainPanel)
        .Field("levelModePanel", &MenuUI::levelModePanel)
        .Field("freeModePanel", &MenuUI::freeModePanel)
        .Field("settingsPanel", &MenuUI::settingsPanel)
        .Field("areYouSurePanel", &MenuUI::areYouSurePanel)
        .Method("StartLevel", &MenuUI::StartLevel)
        .Method("StartFreemode", &MenuUI::StartFreemode)
        .Method("StartUncompletedLevel", &MenuUI::StartUncompletedLevel)
        .Method("StartTutorial", &MenuUI::StartTutorial)
        .Method("HideAll", &MenuUI::HideAll);
}

void MenuUI::OnCreated() {
    const Ref<MenuUI> self(this);
    // The listener holds a Ref rather than a bare this and tests it on each press, so a press that
    // comes after the menu is gone does nothing.
    auto wire = [self](const Ref<HoverButton>& button, void (MenuUI::*handler)()) {
        if (HoverButton* found = button.Get()) {
            found->onButtonDown.AddListener([self, handler] {
                if (self) (self.Get()->*handler)();
            });
        }
    };
    wire(startButton, &MenuUI::StartUncompletedLevel);
    wire(levelModeStartButton, &MenuUI::StartLevel);
    wire(freeModeStartButton, &MenuUI::StartFreemode);
    wire(tutorialButton, &MenuUI::StartTutorial);
}

void MenuUI::StartLevel() {
    LevelDataHolder* catalogue = LevelDataHolder::Instance();
    if (!catalogue) return;
    // Numbers start at 1 here because catalogue entry 0 is the tutorial: index 0 gives entry 1 and
    // the scene "Level1".
    const int level = currentSelectedLevelIndex + 1;
    LevelManager::currentLevel = catalogue->GetLevelData(level);
    HideAll();
    LeaveTowards("Level" + std::to_string(level));
}

void MenuUI::StartFreemode() {
    LevelDataHolder* catalogue = LevelDataHolder::Instance();
    if (!catalogue) return;
    LevelManager::currentLevel = catalogue->freeModeData;
    HideAll();
    LeaveTowards("Freemode");
}

void MenuUI::StartUncompletedLevel() {
    // Any stored value but 1 counts as not played. The flag is written before the tutorial starts,
    // so the next START goes on to the catalogue.
    if (Settings::GetInt(TUTORIAL_PLAYED, 0) != 1) {
        Settings::SetInt(TUTORIAL_PLAYED, 1);
        StartTutorial();
        return;
    }
    LevelDataHolder* catalogue = LevelDataHolder::Instance();
    if (!catalogue) return;
    LevelManager::currentLevel = catalogue->GetFirstUncompletedLevel();
    if (!LevelManager::currentLevel) return;
    HideAll();
    LeaveTowards(LevelManager::currentLevel->sceneName);
}

void MenuUI::StartTutorial() {
    LevelDataHolder* catalogue = LevelDataHolder::Instance();
    if (!catalogue) return;
    LevelManager::currentLevel = catalogue->GetLevelData(0);
    HideAll();
    LeaveTowards(LevelManager::currentLevel->sceneName);
}

void MenuUI::HideAll() {
    for (const Ref<SceneObject>* panel : {&mainPanel, &levelModePanel, &freeModePanel, &settingsPanel, &areYouSurePanel}) {
        if (SceneObject* found = panel->Get()) found->SetActive(false);
    }
}

void MenuUI::LeaveTowards(std::string sceneName) {
    FadeOutBeforeSceneChange();
    // At most one load may be pending: a press at 0 s and another at 0.4 s give a single load, at
    // about 1.4 s.
    if (loadLevelRoutine) {
        StopRoutine(loadLevelRoutine);
        loadLevelRoutine.Reset();
    }
    loadLevelRoutine = StartRoutine(LoadLevelRoutine(std::move(sceneName)));
}

// The name is taken by value so that the coroutine owns it across the wait; a reference could
// dangle once LeaveTowards returns.
Routine MenuUI::LoadLevelRoutine(std::string sceneName) {
    co_await WaitSeconds{LOAD_DELAY};
    Engine::Current().Scenes().Load(sceneName);
    loadLevelRoutine.Reset();
}

}  // namespace ballpoint
