#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneQuery.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/TextLabel.h"
#include "engine/settings/Settings.h"
#include "engine/xr/DesktopEmulatorBackend.h"
#include "engine/xr/SimulatedBackend.h"
#include "flow/LevelData.h"
#include "flow/LevelManager.h"
#include "flow/TutorialHighlight.h"
#include "flow/TutorialManager.h"
#include "flow/TutorialStep.h"
#include "tests/integration/ControllerPlayer.h"
#include "tests/integration/DesktopPlayer.h"
#include "tests/integration/DesktopSession.h"
#include "tests/integration/LevelSession.h"
#include "tests/integration/ScreenLayout.h"
#include "tests/support/RowName.h"
#include "ui/HoverButton.h"
#include "ui/MenuUI.h"

namespace ballpoint {
namespace {

// The screen box of a unit cube shaped by the object's transform (the content's box shapes).
ScreenBox BoxOf(const Camera& camera, const Transform& shape) {
    ScreenBox box{shape.Owner().Name()};
    for (float x : {-0.5f, 0.5f}) {
        for (float y : {-0.5f, 0.5f}) {
            for (float z : {-0.5f, 0.5f}) box.Add(camera.WorldToViewportPoint(shape.TransformPoint({x, y, z}), SCREEN_ASPECT));
        }
    }
    return box;
}

// An object by its path of names from a root object of the loaded scenes, inactive ones too.
const Transform* Found(std::string_view root, std::string_view path) {
    for (Scene* scene : Engine::Current().Scenes().LoadedScenes()) {
        for (const auto& object : scene->RootObjects()) {
            if (object->Name() != root) continue;
            if (Transform* found = object->GetTransform().Find(path)) return found;
        }
    }
    return nullptr;
}

// In the desktop view a newcomer starts with, the board stands beside the table and the course and
// covers neither; every page's text lies on the board and reads left to right and right side up;
// the arrows point down at their controls; NEXT and FINISH are within the desktop hand's reach.
TEST(TutorialContentTest, TheBoardStandsBesideTheCourseWithinReachAndReadsFromThePlayersSide) {
    LevelManager::currentLevel.reset();
    DesktopSession desktop;
    DesktopEmulatorBackend& emulator = desktop.emulator;
    LevelSession& session = desktop.session;
    ASSERT_TRUE(session.Load("Level0"));
    session.World().Step(2);
    const Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    TutorialManager* tutorial = FindFirst<TutorialManager>();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_TRUE(tutorial->nextButton && tutorial->finishButton);

    const ScreenBox screen{"screen", 0, 0, SCREEN_ASPECT, 1};
    const Transform* backdrop = tutorial->GetTransform().Find("Backdrop");
    ASSERT_NE(backdrop, nullptr);
    const ScreenBox board = BoxOf(*camera, *backdrop);
    EXPECT_TRUE(board.Inside(screen)) << "board x " << board.minX << ".." << board.maxX << " y " << board.minY << ".."
                                      << board.maxY;
    const std::pair<const char*, const char*> course[] = {{"Level", "Table/Top/Shape"},
                                                          {"Level", "StartPlatform/Shape"},
                                                          {"FinishPlatform", "Shape"},
                                                          {"Level", "ResultPanel/Content/NextLevelButton/Cap"},
                                                          {"Level", "ResultPanel/Content/RestartButton/Cap"}};
    for (const auto& [root, path] : course) {
        const Transform* shape = Found(root, path);
        ASSERT_NE(shape, nullptr) << root << "/" << path;
        EXPECT_FALSE(board.Overlaps(BoxOf(*camera, *shape))) << "the board covers " << root << "/" << path;
    }

    for (const Ref<TutorialStep>& step : tutorial->tutorialSteps) {
        ASSERT_TRUE(step);
        for (TextLabel* label : step->Owner().GetComponentsInChildren<TextLabel>(true)) {
            const auto& mesh = label->TextMesh();
            ASSERT_TRUE(mesh && !mesh->Vertices().empty()) << step->Owner().Name() << " " << label->Owner().Name();
            const ScreenBox glyphs = GlyphBoxOf(*camera, *label);
            EXPECT_TRUE(glyphs.Inside(board)) << step->Owner().Name() << ": \"" << label->Text() << "\" runs off the board";
            EXPECT_TRUE(ReadsUpright(*camera, label->GetTransform())) << step->Owner().Name() << ": \"" << label->Text() << "\" does not read";
        }
    }
    for (TutorialHighlight* arrow : FindAll<TutorialHighlight>(true)) {
        const Transform& at = arrow->GetTransform();
        const Vector3 origin = camera->WorldToViewportPoint(at.Position(), SCREEN_ASPECT);
        const Vector3 up = camera->WorldToViewportPoint(at.TransformPoint({0, 0.01f, 0}), SCREEN_ASPECT) - origin;
        EXPECT_GT(up.y, std::abs(up.x)) << arrow->Owner().Name() << " stands upright";
        EXPECT_TRUE(arrow->target) << arrow->Owner().Name();
    }

    const float reach = emulator.Settings().maximumHandDistance;
    for (const HoverButton* button : {tutorial->nextButton.Get(), tutorial->finishButton.Get()}) {
        const Transform* cap = button->GetTransform().Find("Cap");
        ASSERT_NE(cap, nullptr) << button->Owner().Name();
        EXPECT_LT(Vector3::Distance(cap->Position(), emulator.HeadPosition()), reach) << button->Owner().Name();
    }
}

// With mouse and wheel only, from where the desktop view starts, a player turns the first page: the
// board's NEXT is within the desktop hand's reach and nothing stands between it and the view.
TEST(TutorialContentTest, ADesktopPlayerTurnsThePageWithTheFingertip) {
    LevelManager::currentLevel.reset();
    DesktopSession desktop;
    DesktopEmulatorBackend& emulator = desktop.emulator;
    LevelSession& session = desktop.session;
    ASSERT_TRUE(session.Load("Level0"));
    DesktopPlayer player(session, emulator);
    player.Wait(ControllerPlayer::SECOND);
    const TutorialManager* tutorial = FindFirst<TutorialManager>();
    ASSERT_TRUE(tutorial && tutorial->nextButton);
    ASSERT_EQ(tutorial->currentStep, 0);
    player.Press(*tutorial->nextButton);
    EXPECT_TRUE(player.WaitUntil([&] { return tutorial->currentStep == 1; }, ControllerPlayer::SECOND))
        << "the fingertip got to " << player.Fingertip().x << ", " << player.Fingertip().y << ", "
        << player.Fingertip().z;
}

struct MenuRow {
    const char* name;
    int tutorialPlayed;  // stored before the menu opens
    bool tutorialButton; // else START
    const char* loads;
};

void PrintTo(const MenuRow& row, std::ostream* os) { *os << row.name; }

class MenuToTutorial : public ::testing::TestWithParam<MenuRow> {};

INSTANTIATE_TEST_SUITE_P(Menu, MenuToTutorial,
                         ::testing::Values(MenuRow{"FirstStart", 0, false, "Level0"}, MenuRow{"LaterStart", 1, false, "Level1"},
                                           MenuRow{"TutorialButton", 1, true, "Level0"}),
                         RowName{});

// The menu's buttons, pushed with the fingertip: the very first START and the TUTORIAL button bring
// up the tutorial on its first page, the first START stores "tutorial_played", a later START goes
// to the first level instead.
TEST_P(MenuToTutorial, LeadsToTheTutorialsFirstPage) {
    const MenuRow& row = GetParam();
    LevelManager::currentLevel.reset();
    auto backend = std::make_unique<SimulatedBackend>();
    SimulatedBackend& sim = *backend;
    LevelSession session(std::move(backend));
    if (row.tutorialPlayed) Settings::SetInt(MenuUI::TUTORIAL_PLAYED, row.tutorialPlayed);
    ASSERT_TRUE(session.Load("Menu"));
    ControllerPlayer player(session, ControllerPlayer::OnSimulatedBackend(sim));
    player.Wait(ControllerPlayer::SECOND / 2);
    MenuUI* menu = FindFirst<MenuUI>();
    ASSERT_NE(menu, nullptr);
    const HoverButton* button = row.tutorialButton ? menu->tutorialButton.Get() : menu->startButton.Get();
    ASSERT_NE(button, nullptr);
    player.Press(*button);
    player.MoveTipTo(ControllerPlayer::REST, 30);
    ASSERT_TRUE(player.WaitUntil([&] { return session.Loads().back().name != "Menu"; }, 3 * ControllerPlayer::SECOND));
    EXPECT_EQ(session.Loads().back().name, row.loads);
    EXPECT_EQ(Settings::GetInt(MenuUI::TUTORIAL_PLAYED, 0), 1);
    player.Wait(2);

    const TutorialManager* tutorial = FindFirst<TutorialManager>();
    if (std::string(row.loads) != "Level0") {
        EXPECT_EQ(tutorial, nullptr);
        return;
    }
    ASSERT_NE(tutorial, nullptr);
    ASSERT_TRUE(LevelManager::currentLevel);
    EXPECT_EQ(LevelManager::currentLevel->level, 0);
    EXPECT_EQ(tutorial->currentStep, 0);
    for (std::size_t i = 0; i < tutorial->tutorialSteps.size(); ++i) {
        EXPECT_EQ(tutorial->tutorialSteps[i]->Owner().ActiveInHierarchy(), i == 0) << tutorial->tutorialSteps[i]->Owner().Name();
    }
    EXPECT_TRUE(tutorial->nextButton->Owner().ActiveInHierarchy());
    EXPECT_FALSE(tutorial->finishButton->Owner().ActiveInHierarchy());
}

}  // namespace
}  // namespace ballpoint
