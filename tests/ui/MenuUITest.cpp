/*
 * Drives the menu in a scene assembled in code and compares what it then shows with expected
 * labels, markers, panels and leaderboard rows. The scene's constructor seeds a database in the
 * test's scratch folder, fills the level catalogue, wires the panels and buttons under an inactive
 * root, and activates that root once the services are initialised. Tests act on the menu by
 * calling it directly, by invoking a button's event, or by a simulated fingertip. Level completion
 * goes in through the settings and scores through the database, so both have to be stored before
 * the menu wakes up.
 */
#include "ui/MenuUI.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/physics/PhysicsModule.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/services/ServicesDatabase.h"
#include "engine/settings/Settings.h"
#include "flow/LevelData.h"
#include "flow/LevelDataHolder.h"
#include "flow/LevelManager.h"
#include "rig/PlayerVR.h"
#include "tests/engine/services/ScratchFolder.h"
#include "tests/engine/services/ServicesWorld.h"
#include "tests/platform/BoardObjects.h"
#include "tests/support/game/FingertipHand.h"
#include "tests/support/game/PushButton.h"
#include "ui/HoverButton.h"
#include "ui/LevelButton.h"

namespace ballpoint {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The menu scene as it is authored, built in code over a catalogue of the tutorial and
// `levelCount` levels of which the first `completed` are stored as completed, with the platform
// services' leaderboards seeded from `folder`. The level slots are push buttons in a row, facing -z
// like the authored ones, for a fingertip of the player.
class MenuScene {
public:
    // Options writes the seed rows while the initialiser list runs, so they are in the folder
    // before the services world is built on it. The body needs that world at once, to add the
    // physics module to its engine.
    MenuScene(int levelCount, const ScratchFolder& folder, int completed = 0) : _services(Options(folder)) {
        World().GetEngine().AddModule(std::make_unique<PhysicsModule>());
        player = &SceneObject::Create("PlayerRig").AddComponent<PlayerVR>();
        // With `completed` at 2 this stores Level1 and Level2 and leaves Level3 without an entry.
        // With 0 the loop stores nothing, which stands for a fresh install.
        for (int level = 1; level <= completed; ++level) Settings::SetInt("Level" + std::to_string(level), 1);
        LevelDataHolder& catalogue = SceneObject::Create("LevelDataHolder").AddComponent<LevelDataHolder>();
        // Level 0 is the tutorial, so the bound is inclusive: a levelCount of 12 adds 13 entries,
        // and an entry's position in the list equals its level number.
        for (int level = 0; level <= levelCount; ++level) {
            auto data = std::make_shared<LevelData>();
            data->level = level;
            data->sceneName = "Level" + std::to_string(level);
            catalogue.allLevelData.push_back(data);
        }
        catalogue.freeModeData = std::make_shared<LevelData>();
        catalogue.freeModeData->sceneName = "Freemode";

        SceneObject& root = SceneObject::Create("MenuUI");
        // The root stays inactive until the materials, panels, buttons and texts are assigned.
        // Activating it earlier would let the menu run with references that are still empty.
        root.SetActive(false);
        menu = &root.AddComponent<MenuUI>();
        menu->lockedMaterial = std::make_shared<Material>("Locked");
        menu->unlockedMaterial = std::make_shared<Material>("Unlocked");
        Transform& parent = root.GetTransform();
        // The list holds the addresses of the menu's own fields, so assigning through `panel`
        // fills those fields. This has to come before the buttons, which are created as children
        // of the main and level mode panels.
        for (auto* panel : {&menu->mainPanel, &menu->levelModePanel, &menu->freeModePanel, &menu->settingsPanel,
                            &menu->areYouSurePanel}) {
            *panel = &SceneObject::Create("Panel", &parent);
        }
        menu->levelModeButton = &Button("LevelMode");
        menu->settingsButton = &Button("Settings");
        menu->exitButton = &Button("Exit");
        menu->yesButton = &Button("Yes");
        menu->noButton = &Button("No");
        menu->nextTabButton = &Arrow("Next");
        menu->previousTabButton = &Arrow("Previous");
        for (int slot = 0; slot < MenuUI::LEVELS_PER_TAB; ++slot) {
            SceneObject& object = SceneObject::Create("Slot" + std::to_string(slot), &menu->levelModePanel->GetTransform());
            // Slots are spaced 0.06 apart along x, from 0 for slot 0 to 0.3 for slot 5, so that a
            // fingertip has a separate place to press for each.
            object.GetTransform().SetLocalPosition({0.06f * static_cast<float>(slot), 0.2f, 0});
            LevelButton& button = AddPushButton<LevelButton>(object, {{0.04f, 0.04f, 0.01f}, {0, 0, 0.01f}, 0.005f});
            button.levelText = &SceneObject::Create("Text", &object.GetTransform()).AddComponent<TextLabel>();
            button.buttonRenderer = &object.AddComponent<MeshRenderer>();
            menu->levelButtons.emplace_back(&button);
        }
        menu->selectedLevelText = &SceneObject::Create("Selected", &parent).AddComponent<TextLabel>();
        menu->leaderboardTitle = &SceneObject::Create("Title", &parent).AddComponent<TextLabel>();
        menu->leaderboardData = &SpawnBoard();
        // The services are initialised before the root is activated, so the menu finds them ready
        // when it starts up.
        _services.InitializeNow();
        root.SetActive(true);
        _services.World().Step();
    }

    TestWorld& World() { return _services.World(); }
    // Both pointers are non-owning and are set in the constructor. The components belong to their
    // scene objects, so don't keep the pointers beyond the scene.
    PlayerVR* player = nullptr;
    MenuUI* menu = nullptr;

    // What the grid shows: the label of each slot that is active, "*" after the white one, "!"
    // after one drawn locked.
    std::vector<std::string> Grid() const {
        std::vector<std::string> shown;
        for (const Ref<LevelButton>& slot : menu->levelButtons) {
            // Hidden slots add no entry, so a last tab with a single level gives a list of one
            // instead of one padded with blanks.
            if (!slot->Owner().ActiveSelf()) continue;
            std::string entry = slot->levelText->Text();
            // White text is how the menu marks the selected level. The star is added before the
            // exclamation mark, so a slot that was both would read "1*!".
            if (slot->levelText->color == Color::White()) entry += "*";
            if (slot->buttonRenderer->SharedMaterial() == menu->lockedMaterial) entry += "!";
            shown.push_back(entry);
        }
        return shown;
    }

    // `slot` counts from 0 within the tab on show and is not a level number: on the first tab,
    // Select(1) asks for level 2. The call goes straight to the menu, without the button's press
    // or its delay.
    void Select(int slot) { menu->SelectLevel(menu->levelButtons[static_cast<std::size_t>(slot)].Get()); }

    // Runs a button's down listeners as its press does (0.3 s after the click).
    static void Down(const Ref<HoverButton>& button) { button->onButtonDown.Invoke(); }
    // The answers to the exit question listen to this event, while the mode, settings and exit
    // buttons of the menu act on Down.
    static void Up(const Ref<HoverButton>& button) { button->onButtonUp.Invoke(); }

private:
    // Static because it runs before any member is constructed. It seeds user 7 with a score of 42
    // on "Level2", then points the services at the same folder, and its own database handle is
    // gone by the time it returns. If the database doesn't open, the scene is still built and the
    // seeded row is simply absent from the board.
    static ServicesOptions Options(const ScratchFolder& folder) {
        auto database = ServicesDatabase::OpenInFolder(folder.Path());
        if (database) {
            (void)database.Value()->AddUser({7, "Bea"});
            (void)database.Value()->WriteEntry("Level2", 7, 42, "", false, 0);
        }
        ServicesOptions options = ServicesWorld::NoDelay();
        options.dataFolder = folder.Path();
        return options;
    }

    HoverButton& Button(const std::string& name) {
        return SceneObject::Create(name, &menu->mainPanel->GetTransform()).AddComponent<HoverButton>();
    }
    // An arrow needs a label and a shape below it, because its state is shown by the colour of the
    // one and the material of the other.
    HoverButton& Arrow(const std::string& name) {
        HoverButton& arrow = SceneObject::Create(name, &menu->levelModePanel->GetTransform()).AddComponent<HoverButton>();
        SceneObject::Create("Label", &arrow.GetTransform()).AddComponent<TextLabel>();
        SceneObject::Create("Shape", &arrow.GetTransform()).AddComponent<MeshRenderer>();
        return arrow;
    }

    ServicesWorld _services;
};

// One catalogue size and progress, with the grid expected after `tab` steps forward. `tab` counts
// the calls to NextTab, not the tab reached: the row that asks for 5 steps ends on the second tab.
// `grid` uses the notation of Grid().
struct TabRow {
    const char* name;
    int levelCount;
    int completed;  // levels 1..completed are stored as completed
    int tab;
    std::vector<std::string> grid;
    // GoogleTest finds this overload by argument lookup and prints the row's name in failure
    // messages instead of its raw bytes.
    friend void PrintTo(const TabRow& row, std::ostream* out) { *out << row.name; }
};

class MenuTabs : public ::testing::TestWithParam<TabRow> {};

TEST_P(MenuTabs, ShowSixLevelsATabWithTheLockedOnesMarked) {
    const TabRow& row = GetParam();
    ScratchFolder folder;
    MenuScene scene(row.levelCount, folder, row.completed);
    for (int tab = 0; tab < row.tab; ++tab) scene.menu->NextTab();
    EXPECT_THAT(scene.Grid(), ElementsAreArray(row.grid));
    // Integer division rounded up, less one for a zero-based index: 12 levels give 17 / 6 - 1 = 1,
    // and 13 give 18 / 6 - 1 = 2.
    EXPECT_EQ(scene.menu->lastTabIndex, (row.levelCount + 5) / 6 - 1);
}

// A tab whose first level is open gets that level selected, hence "7*" once twelve levels are
// completed. On a locked tab no entry has a star, since the selection stays behind on the first
// tab. The lambda turns the row's name into the test's suffix, so names must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Rows, MenuTabs,
    ::testing::Values(
        // Level 1 is always open; the first uncompleted level is drawn open although the
        // catalogue calls it locked.
        TabRow{"FreshInstall", 12, 0, 0, {"1*", "2!", "3!", "4!", "5!", "6!"}},
        TabRow{"TwoDoneTheThirdIsNext", 12, 2, 0, {"1*", "2", "3", "4!", "5!", "6!"}},
        TabRow{"SecondTabOfTwelveWhileLocked", 12, 0, 1, {"7!", "8!", "9!", "10!", "11!", "12!"}},
        TabRow{"SecondTabOfTwelveOpen", 12, 12, 1, {"7*", "8", "9", "10", "11", "12"}},
        TabRow{"ThirdTabOfThirteenHidesFive", 13, 13, 2, {"13*"}},
        TabRow{"NoTabBeyondTheLast", 12, 12, 5, {"7*", "8", "9", "10", "11", "12"}}),
    [](const ::testing::TestParamInfo<TabRow>& row) { return std::string(row.param.name); });

// With level 1 completed, level 2 is the next one and can be selected, while levels 7 to 12 are
// all locked. That makes the second tab one that can be looked at without offering anything to
// select.
TEST(MenuSelection, ALockedTabKeepsTheSelectionItsNameAndItsBoard) {
    ScratchFolder folder;
    MenuScene scene(12, folder, 1);
    scene.Select(1);
    // The board's rows come from the services and not from the menu itself, so a few steps pass
    // before they are read.
    scene.World().Step(3);
    EXPECT_EQ(scene.menu->currentSelectedLevelIndex, 1);
    EXPECT_EQ(scene.menu->selectedLevelText->Text(), "Level 2");
    EXPECT_EQ(scene.menu->leaderboardTitle->Text(), "LEVEL 2 LEADERBOARDS");
    EXPECT_EQ(RowsOf(*scene.menu->leaderboardData), Padded({{"Bea", "42"}})) << "the board of \"Level2\"";

    scene.menu->NextTab();
    scene.World().Step(3);
    EXPECT_EQ(scene.menu->currentSelectedLevelIndex, 1);
    EXPECT_EQ(scene.menu->selectedLevelText->Text(), "Level 2");
    EXPECT_THAT(scene.Grid(), ElementsAre("7!", "8!", "9!", "10!", "11!", "12!")) << "no slot white on the new tab";
    EXPECT_EQ(RowsOf(*scene.menu->leaderboardData), Padded({{"Bea", "42"}}));

    // Going back does not restore level 2. The first level of this tab is open, so the change of
    // tab selects it and the index goes from 1 to 0.
    scene.menu->PreviousTab();
    EXPECT_EQ(scene.menu->currentSelectedLevelIndex, 0) << "back on the first tab its first level is selected";
}

// Slot 4 holds level 5, which is locked on a fresh install, so both the index and the board's
// title must stay with level 1.
TEST(MenuSelection, ALockedLevelsButtonIsIgnored) {
    ScratchFolder folder;
    MenuScene scene(12, folder);
    scene.Select(4);
    EXPECT_EQ(scene.menu->currentSelectedLevelIndex, 0);
    EXPECT_EQ(scene.menu->leaderboardTitle->Text(), "LEVEL 1 LEADERBOARDS");
}

TEST(MenuSelection, ALevelButtonSelectsThroughItsButtonEvent) {
    ScratchFolder folder;
    MenuScene scene(12, folder, 1);
    // The slots are children of the level mode panel, which starts closed, so it has to be opened
    // before a finger can press one.
    MenuScene::Down(scene.menu->levelModeButton);
    LevelButton& second = *scene.menu->levelButtons[1];
    FingertipHand finger(scene.World(), *scene.player, ControllerHand::Right);
    ASSERT_TRUE(finger.Press(second));
    // Half a second covers the 0.3 s between the click and the down listeners. Checking right
    // after the press would still find level 1 selected.
    scene.World().StepSeconds(0.5);
    EXPECT_EQ(scene.menu->currentSelectedLevelIndex, 1);
    EXPECT_EQ(second.levelData, LevelDataHolder::Instance()->GetLevelData(2));
}

// Twelve levels make two tabs, so each end has one open arrow. Nothing is completed here, which
// shows that the next arrow opens for a tab that exists even if its levels are locked.
TEST(MenuArrows, AreWhiteAndOpenOnlyWhereThereIsATabToGoTo) {
    ScratchFolder folder;
    MenuScene scene(12, folder);
    auto arrow = [&](const Ref<HoverButton>& button) {
        const bool white = button->Owner().GetComponentInChildren<TextLabel>(true)->color == Color::White();
        const bool open =
            button->Owner().GetComponentInChildren<MeshRenderer>(true)->SharedMaterial() == scene.menu->unlockedMaterial;
        return std::string(white ? "white" : "grey") + (open ? " open" : " locked");
    };
    EXPECT_EQ(arrow(scene.menu->nextTabButton), "white open");
    EXPECT_EQ(arrow(scene.menu->previousTabButton), "grey locked");
    MenuScene::Down(scene.menu->nextTabButton);
    EXPECT_EQ(arrow(scene.menu->nextTabButton), "grey locked");
    EXPECT_EQ(arrow(scene.menu->previousTabButton), "white open");
}

TEST(MenuPanels, ASidePanelReplacesTheOtherBesideTheMainPanel) {
    ScratchFolder folder;
    MenuScene scene(12, folder);
    MenuUI& menu = *scene.menu;
    // Gives one digit per panel, 1 for active, so a single comparison also catches a panel that
    // should have closed but didn't.
    auto shown = [&] {
        std::string panels;
        for (auto* panel : {&menu.mainPanel, &menu.levelModePanel, &menu.freeModePanel, &menu.settingsPanel,
                            &menu.areYouSurePanel}) {
            panels += (*panel)->ActiveSelf() ? "1" : "0";
        }
        return panels;
    };
    EXPECT_EQ(shown(), "10000") << "main, level, free, settings, question";
    MenuScene::Down(menu.levelModeButton);
    EXPECT_EQ(shown(), "11000");
    MenuScene::Down(menu.settingsButton);
    EXPECT_EQ(shown(), "10010");
    MenuScene::Down(menu.exitButton);
    EXPECT_EQ(shown(), "00001");
    // Answering no brings back the main panel alone; the settings panel that was open before the
    // question stays closed.
    MenuScene::Up(menu.noButton);
    EXPECT_EQ(shown(), "10000");
    EXPECT_FALSE(Application::IsQuitting());
    MenuScene::Up(menu.yesButton);
    EXPECT_FALSE(Application::IsQuitting()) << "the answers are bound only while the question is open";

    // Asking again binds the answers afresh, so the same yes event that did nothing a moment ago
    // now quits.
    MenuScene::Down(menu.exitButton);
    MenuScene::Up(menu.yesButton);
    EXPECT_TRUE(Application::IsQuitting());
}

}  // namespace
}  // namespace ballpoint
