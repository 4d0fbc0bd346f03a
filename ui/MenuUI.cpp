/*
 * Runs the main menu: it switches panels, pages through the level grid, keeps the selected level
 * and leaves for a scene. Button events call the handlers wired in OnCreated and OnEnabled. The
 * tab index decides which numbers SetLevelTexts writes on the slots, and SelectLevel reads the
 * number back from the pressed slot's label, so the texts must be written before a selection. The
 * start methods set LevelManager::currentLevel, hide the panels and hand a scene name to
 * LeaveTowards, which loads it after a delay.
 */
#include "ui/MenuUI.h"

#include <charconv>

#include "engine/content/Registration.h"
#include "engine/core/Engine.h"
#include "engine/core/RefActivation.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/settings/Settings.h"
#include "flow/LevelData.h"
#include "flow/LevelDataHolder.h"
#include "flow/LevelManager.h"
#include "flow/SceneExit.h"
#include "platform/LeaderboardData.h"
#include "ui/HoverButton.h"
#include "ui/LevelButton.h"

namespace ballpoint {

namespace {

const ComponentRegistration<MenuUI> REGISTRATION("MenuUI");
// Seconds between leaving the menu and loading the scene, during which the fade begun in
// LeaveTowards runs.
constexpr float LOAD_DELAY = 1.0f;

void Paint(const Ref<TextLabel>& label, Color colour) {
    if (TextLabel* found = label.Get()) found->color = colour;
}

void Write(const Ref<TextLabel>& label, std::string text) {
    if (TextLabel* found = label.Get()) found->SetText(std::move(text));
}

}  // namespace

void MenuUI::Describe(Describer<MenuUI>& describer) {
    describer.Field("startButton", &MenuUI::startButton)
        .Field("levelModeButton", &MenuUI::levelModeButton)
        .Field("freeModeButton", &MenuUI::freeModeButton)
        .Field("settingsButton", &MenuUI::settingsButton)
        .Field("exitButton", &MenuUI::exitButton)
        .Field("levelModeStartButton", &MenuUI::levelModeStartButton)
        .Field("freeModeStartButton", &MenuUI::freeModeStartButton)
        .Field("previousTabButton", &MenuUI::previousTabButton)
        .Field("nextTabButton", &MenuUI::nextTabButton)
        .Field("tutorialButton", &MenuUI::tutorialButton)
        .Field("mainPanel", &MenuUI::mainPanel)
        .Field("levelModePanel", &MenuUI::levelModePanel)
        .Field("freeModePanel", &MenuUI::freeModePanel)
        .Field("settingsPanel", &MenuUI::settingsPanel)
        .Field("areYouSurePanel", &MenuUI::areYouSurePanel)
        .Field("yesButton", &MenuUI::yesButton)
        .Field("noButton", &MenuUI::noButton)
        .Field("levelButtons", &MenuUI::levelButtons)
        .Field("selectedLevelText", &MenuUI::selectedLevelText)
        .Field("lockedMaterial", &MenuUI::lockedMaterial)
        .Field("unlockedMaterial", &MenuUI::unlockedMaterial)
        .Field("leaderboardTitle", &MenuUI::leaderboardTitle)
        .Field("leaderboardData", &MenuUI::leaderboardData)
        .Method("OpenMainPanel", &MenuUI::OpenMainPanel)
        .Method("OpenLevelModePanel", &MenuUI::OpenLevelModePanel)
        .Method("OpenFreeModePanel", &MenuUI::OpenFreeModePanel)
        .Method("OpenSettingsPanel", &MenuUI::OpenSettingsPanel)
        .Method("OpenAreYouSurePanel", &MenuUI::OpenAreYouSurePanel)
        .Method("NextTab", &MenuUI::NextTab)
        .Method("PreviousTab", &MenuUI::PreviousTab)
        .Method("StartLevel", &MenuUI::StartLevel)
        .Method("StartFreemode", &MenuUI::StartFreemode)
        .Method("StartUncompletedLevel", &MenuUI::StartUncompletedLevel)
        .Method("StartTutorial", &MenuUI::StartTutorial)
        .Method("HideAll", &MenuUI::HideAll)
        .Method("Exit", &MenuUI::Exit);
}

// The order matters: the level count gives the last tab, and both must be known before the slots
// and arrows are drawn. Buttons that are not set are skipped, and without a catalogue lastLevel
// keeps its default.
void MenuUI::OnCreated() {
    auto wire = [this](const Ref<HoverButton>& button, void (MenuUI::*handler)()) {
        if (HoverButton* found = button.Get()) found->onButtonDown.AddListener(*this, handler);
    };
    wire(levelModeButton, &MenuUI::OpenLevelModePanel);
    wire(freeModeButton, &MenuUI::OpenFreeModePanel);
    wire(settingsButton, &MenuUI::OpenSettingsPanel);
    wire(exitButton, &MenuUI::OpenAreYouSurePanel);
    wire(levelModeStartButton, &MenuUI::StartLevel);
    wire(freeModeStartButton, &MenuUI::StartFreemode);
    wire(nextTabButton, &MenuUI::NextTab);
    wire(previousTabButton, &MenuUI::PreviousTab);
    wire(startButton, &MenuUI::StartUncompletedLevel);
    wire(tutorialButton, &MenuUI::StartTutorial);

    currentSelectedLevelIndex = 0;
    currentSelectedTabIndex = 0;
    if (const LevelDataHolder* catalogue = LevelDataHolder::Instance()) lastLevel = catalogue->GetNumberOfLevels();
    // Rounds up to whole tabs, then makes it an index: 12 levels give 17 / 6 - 1 = 1, and 13 give
    // 18 / 6 - 1 = 2. With no levels it is -1, and neither arrow is lit.
    lastTabIndex = (lastLevel + LEVELS_PER_TAB - 1) / LEVELS_PER_TAB - 1;
    SetLevelTexts();
    HandleTabArrows();
    OpenMainPanel();
}

void MenuUI::OnEnabled() {
    for (const Ref<LevelButton>& slot : levelButtons) {
        if (LevelButton* button = slot.Get()) {
            // The subscriptions are kept so that OnDisabled can drop them; otherwise enabling the
            // menu again would select a level twice per press.
            _levelButtonSubscriptions.push_back(button->onButtonDownBtn.Subscribe([this](HoverButton* pressed) { SelectLevel(pressed); }));
        }
    }
}

void MenuUI::OnDisabled() { _levelButtonSubscriptions.clear(); }

// Waits until OnCreated has written the labels, because SelectLevel reads its number from them.
// This is also what first fills the leaderboard and its title.
void MenuUI::OnFirstActive() {
    if (!levelButtons.empty()) SelectLevel(levelButtons.front().Get());
}

// Hiding comes first because the panel to show is usually among those hidden here. With hideMain
// false the main panel is left as it is, so a side panel opens beside it.
void MenuUI::ShowOnly(const Ref<SceneObject>& shown, bool hideMain) {
    for (const Ref<SceneObject>* panel : {&levelModePanel, &freeModePanel, &settingsPanel, &areYouSurePanel}) {
        SetActive(*panel, false);
    }
    if (hideMain) SetActive(mainPanel, false);
    SetActive(shown, true);
}

// Takes every listener off both answers. The question adds its listeners each time it opens, so
// without this a second opening would make one answer act twice.
void MenuUI::ClearAnswers() {
    for (const Ref<HoverButton>* answer : {&yesButton, &noButton}) {
        if (HoverButton* button = answer->Get()) button->onButtonUp.RemoveAllListeners();
    }
}

void MenuUI::OpenMainPanel() {
    ShowOnly(mainPanel, false);
    ClearAnswers();
}

void MenuUI::OpenLevelModePanel() { ShowOnly(levelModePanel, false); }

void MenuUI::OpenFreeModePanel() { ShowOnly(freeModePanel, false); }

void MenuUI::OpenSettingsPanel() { ShowOnly(settingsPanel, false); }

void MenuUI::OpenAreYouSurePanel() {
    // The main panel goes too, so that no other menu button can be pressed until the question is
    // answered.
    ShowOnly(areYouSurePanel, true);
    if (HoverButton* yes = yesButton.Get()) yes->onButtonUp.AddListener(*this, &MenuUI::Exit);
    if (HoverButton* no = noButton.Get()) no->onButtonUp.AddListener(*this, &MenuUI::OpenMainPanel);
}

void MenuUI::HideAll() {
    for (const Ref<SceneObject>* panel : {&mainPanel, &levelModePanel, &freeModePanel, &settingsPanel, &areYouSurePanel}) {
        SetActive(*panel, false);
    }
    ClearAnswers();
}

void MenuUI::Exit() { Application::Quit(); }

// A level can be chosen when it is unlocked or is the first one not completed, even if the
// catalogue does not call that one unlocked. The range is checked first, which also keeps out
// level 0, the tutorial's entry.
bool MenuUI::Selectable(int levelNumber) const {
    const LevelDataHolder* catalogue = LevelDataHolder::Instance();
    if (!catalogue || levelNumber < 1 || levelNumber > catalogue->GetNumberOfLevels()) return false;
    if (catalogue->IsLevelUnlocked(levelNumber)) return true;
    const std::shared_ptr<LevelData> firstUncompleted = catalogue->GetFirstUncompletedLevel();
    return firstUncompleted && firstUncompleted->level == levelNumber;
}

// Numbers the slots for the current tab: slot 2 on tab 1 shows 2 + 1 + 6 = 9. The selection may
// lie on another tab; then every label here is grey while selectedLevelText still names it.
void MenuUI::SetLevelTexts() {
    const LevelDataHolder* catalogue = LevelDataHolder::Instance();
    for (std::size_t slot = 0; slot < levelButtons.size(); ++slot) {
        LevelButton* button = levelButtons[slot].Get();
        const int number = static_cast<int>(slot) + 1 + LEVELS_PER_TAB * currentSelectedTabIndex;
        if (number > lastLevel) {
            // Numbers rise with the slot, so all slots from here on are past the last level. With
            // 14 levels, tab 2 shows 13 and 14 and switches off slots 2 to 5.
            for (std::size_t rest = slot; rest < levelButtons.size(); ++rest) {
                SetOwnerActive(levelButtons[rest], false);
            }
            break;
        }
        if (!button) continue;
        // Brings back a slot that a shorter last tab had switched off.
        button->Owner().SetActive(true);
        Write(button->levelText, std::to_string(number));
        Paint(button->levelText, number == currentSelectedLevelIndex + 1 ? Color::White() : Color::Gray());
        if (catalogue) button->levelData = catalogue->GetLevelData(number);
        if (MeshRenderer* renderer = button->buttonRenderer.Get()) {
            renderer->SetSharedMaterial(Selectable(number) ? unlockedMaterial : lockedMaterial);
        }
    }
    Write(selectedLevelText, "Level " + std::to_string(currentSelectedLevelIndex + 1));
}

// Changes only the look. A grey arrow can still be pressed, and NextTab and PreviousTab check the
// bounds themselves.
void MenuUI::ShowArrow(const Ref<HoverButton>& arrow, bool active) {
    HoverButton* button = arrow.Get();
    if (!button) return;
    if (TextLabel* label = button->Owner().GetComponentInChildren<TextLabel>(true)) {
        label->color = active ? Color::White() : Color::Gray();
    }
    if (MeshRenderer* renderer = button->Owner().GetComponentInChildren<MeshRenderer>(true)) {
        renderer->SetSharedMaterial(active ? unlockedMaterial : lockedMaterial);
    }
}

void MenuUI::HandleTabArrows() {
    ShowArrow(nextTabButton, currentSelectedTabIndex < lastTabIndex);
    ShowArrow(previousTabButton, currentSelectedTabIndex > 0);
}

void MenuUI::NextTab() {
    if (currentSelectedTabIndex < lastTabIndex) {
        ++currentSelectedTabIndex;
        SetLevelTexts();
        // Must follow SetLevelTexts, as the label has to carry the new tab's number. If that level
        // is locked, SelectLevel changes nothing: going from level 4 to a tab that starts with a
        // locked 7 leaves 4 selected, and StartLevel would start 4.
        if (!levelButtons.empty()) SelectLevel(levelButtons.front().Get());
    }
    HandleTabArrows();
}

void MenuUI::PreviousTab() {
    if (currentSelectedTabIndex > 0) {
        --currentSelectedTabIndex;
        SetLevelTexts();
        // Going back also selects the tab's first level, not its last: from tab 1 to tab 0 the
        // choice is level 1.
        if (!levelButtons.empty()) SelectLevel(levelButtons.front().Get());
    }
    HandleTabArrows();
}

void MenuUI::HighlightSelected() {
    for (std::size_t slot = 0; slot < levelButtons.size(); ++slot) {
        if (LevelButton* button = levelButtons[slot].Get()) {
            const int index = static_cast<int>(slot) + LEVELS_PER_TAB * currentSelectedTabIndex;
            Paint(button->levelText, index == currentSelectedLevelIndex ? Color::White() : Color::Gray());
        }
    }
}

// A null button, a button of another type or a slot without a label is ignored. So is a text that
// does not begin with a number, or a level that is not selectable, and the earlier selection stays
// as it was.
void MenuUI::SelectLevel(HoverButton* button) {
    auto* slot = dynamic_cast<LevelButton*>(button);
    const TextLabel* label = slot ? slot->levelText.Get() : nullptr;
    if (!label) return;
    int number = 0;
    const std::string& text = label->Text();
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end == text.data() || !Selectable(number)) return;

    // Stored from 0 but shown from 1: level 3 is kept as 2, while the text and the leaderboard
    // name use 3.
    currentSelectedLevelIndex = number - 1;
    HighlightSelected();
    Write(selectedLevelText, "Level " + std::to_string(number));
    Write(leaderboardTitle, "LEVEL " + std::to_string(number) + " LEADERBOARDS");
    if (LeaderboardData* board = leaderboardData.Get()) board->SetLeaderboards("Level" + std::to_string(number));
}

void MenuUI::StartLevel() {
    LevelDataHolder* catalogue = LevelDataHolder::Instance();
    // Without a catalogue the menu stays open, as nothing has been hidden yet. currentLevel is
    // static, so the choice outlives the menu scene.
    if (!catalogue) return;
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
    if (Settings::GetInt(TUTORIAL_PLAYED, 0) != 1) {
        // Noted before the tutorial begins, so START leads there once even if the player never
        // finishes it; the next press goes on to the levels.
        Settings::SetInt(TUTORIAL_PLAYED, 1);
        StartTutorial();
        return;
    }
    LevelDataHolder* catalogue = LevelDataHolder::Instance();
    if (!catalogue) return;
    LevelManager::currentLevel = catalogue->GetFirstUncompletedLevel();
    // Null when no uncompleted level is left; START then does nothing and the panels stay.
    if (!LevelManager::currentLevel) return;
    HideAll();
    LeaveTowards(LevelManager::currentLevel->sceneName);
}

// Called from its own button this leaves TUTORIAL_PLAYED alone, so START can still lead to the
// tutorial once afterwards.
void MenuUI::StartTutorial() {
    LevelDataHolder* catalogue = LevelDataHolder::Instance();
    if (!catalogue) return;
    LevelManager::currentLevel = catalogue->GetLevelData(0);
    HideAll();
    LeaveTowards(LevelManager::currentLevel->sceneName);
}

// Only the newest choice loads: a start at 0 s followed by another at 0.4 s stops the first wait
// and loads the second scene at 1.4 s.
void MenuUI::LeaveTowards(std::string sceneName) {
    FadeOutBeforeSceneChange();
    if (loadLevelRoutine) {
        StopRoutine(loadLevelRoutine);
        loadLevelRoutine.Reset();
    }
    loadLevelRoutine = StartRoutine(LoadLevelRoutine(std::move(sceneName)));
}

// The name is taken by value because the routine outlives the call that started it; a reference
// would dangle after the wait.
Routine MenuUI::LoadLevelRoutine(std::string sceneName) {
    co_await WaitSeconds{LOAD_DELAY};
    Engine::Current().Scenes().Load(sceneName);
    loadLevelRoutine.Reset();
}

}  // namespace ballpoint
