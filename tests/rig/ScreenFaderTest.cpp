/*
 * Checks the screen cover that ScreenFader hangs before the main camera: where it is placed, how
 * its level moves frame by frame and how scene loads cover and clear the view. Every test uses
 * Head, which fixes the frame time so that levels can be worked out by hand. A test sets a
 * starting level, sends a request or an announcement, steps the world and compares the level with
 * the expected one. The speeds are per second, so the expected levels change if FRAME does.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "flow/GameState.h"
#include "rig/PlayerVR.h"
#include "rig/ScreenFader.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

// At the fade speed of 6 levels per second one frame moves the level by 6 * 0.05 = 0.3.
constexpr float FRAME = 0.05f;

// A head camera carrying the fader, as the rig authors it.
struct Head {
    explicit Head(bool fadeOnSceneLoaded = true) : world(FRAME, FRAME) {
        gameState = &world.SpawnWith<GameState>("GameState");
        camera = &world.Spawn("Head");
        camera->SetTag(std::string(Tags::MAIN_CAMERA));
        camera->AddComponent<Camera>();
        // The object is switched off while the fader is added, so FadeOnSceneLoaded already has
        // its chosen value when the fader becomes active. The camera tag is set earlier still,
        // because the cover attaches itself to the main camera.
        camera->SetActive(false);
        fader = &camera->AddComponent<ScreenFader>();
        fader->FadeOnSceneLoaded = fadeOnSceneLoaded;
        camera->SetActive(true);
    }

    // Levels seen after each of `frames` frames.
    std::vector<float> Levels(int frames) {
        std::vector<float> levels;
        for (int i = 0; i < frames; ++i) {
            world.Step();
            levels.push_back(fader->CurrentLevel());
        }
        return levels;
    }

    // A cleared cover has alpha 0 and an inactive object, so both are set here. Writing them
    // directly starts no fade, which leaves the test free to make the first request.
    void ClearAtOnce() {
        fader->canvasGroup->alpha = 0;
        fader->fadeObject->SetActive(false);
    }

    void Announce(GameState::State state) { gameState->OnSceneLoadedFinish(state); }

    TestWorld world;
    GameState* gameState = nullptr;
    SceneObject* camera = nullptr;
    ScreenFader* fader = nullptr;
};

TEST(ScreenFaderCover, HangsInFrontOfTheMainCameraAndStartsFullyCovered) {
    Head head;
    SceneObject* cover = head.fader->fadeObject.Get();
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->Name(), "ScreenFader");
    EXPECT_EQ(cover->GetTransform().Parent(), &head.camera->GetTransform());
    EXPECT_EQ(cover->GetTransform().LocalPosition(), (Vector3{0, 0, 0.03f}));
    EXPECT_TRUE(cover->ActiveSelf());
    EXPECT_EQ(head.fader->CurrentLevel(), 1);
    EXPECT_FALSE(head.fader->canvasGroup->interactable);
}

TEST(ScreenFaderCover, AFaderWhoseObjectAlreadyHoldsACanvasRemovesItsObject) {
    Head head;
    SceneObject& second = head.world.Spawn("SecondHead");
    // The canvas has to be there before the fader becomes active, since the fader is expected to
    // react to what it finds on its own object.
    second.SetActive(false);
    second.AddComponent<Canvas>();
    second.AddComponent<ScreenFader>();
    second.SetActive(true);
    head.world.Step();
    // Covers hang below a camera and are not root objects, so two roots remain only if the second
    // head was removed.
    EXPECT_EQ(head.world.GetEngine().Scenes().ActiveScene()->RootObjects().size(), 2u) << "the game state and the head";
}

struct FadeRow {
    const char* name;
    float from;
    // A plain function pointer is enough because the lambdas in the rows capture nothing.
    void (*request)(ScreenFader&);
    std::vector<float> levels;  // after each frame of 0.05 s
    friend void PrintTo(const FadeRow& row, std::ostream* out) { *out << row.name; }
};

class FadeLevels : public ::testing::TestWithParam<FadeRow> {};

TEST_P(FadeLevels, MoveAtTheFadeSpeedsOnePerFrame) {
    const FadeRow& row = GetParam();
    Head head(false);
    // The fader is created fully covered, so the row's starting level is written straight to the
    // canvas group before the request.
    head.fader->canvasGroup->alpha = row.from;
    row.request(*head.fader);
    // The length of the row's list decides how many frames run. Repeated final values check that
    // the level stays put after arriving.
    const std::vector<float> levels = head.Levels(static_cast<int>(row.levels.size()));
    for (std::size_t i = 0; i < levels.size(); ++i) EXPECT_NEAR(levels[i], row.levels[i], 1e-5f) << "frame " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FadeLevels,
    ::testing::Values(
        // 6 levels per second: 0.3 a frame.
        FadeRow{"FadeInCoversFromClear", 0, [](ScreenFader& f) { f.DoFadeIn(); }, {0.3f, 0.6f, 0.9f, 1, 1, 1}},
        FadeRow{"FadeOutClears", 1, [](ScreenFader& f) { f.DoFadeOut(); }, {0.7f, 0.4f, 0.1f, 0, 0}},
        FadeRow{"MenuAndPauseDimTo097", 0, [](ScreenFader& f) { f.SetFadeLevel(PlayerVR::MENU_FADE_LEVEL); },
                {0.3f, 0.6f, 0.9f, 0.97f, 0.97f}},
        FadeRow{"ATeleportsSpeedCoversFaster", 0,
                [](ScreenFader& f) {
                    // At 10 levels per second a frame moves the level by 0.5, so two frames are
                    // enough. The speed is set before the fade is requested.
                    f.FadeInSpeed = 10;
                    f.DoFadeIn();
                },
                {0.5f, 1, 1}},
        FadeRow{"TheSameLevelChangesNothing", 0.4f, [](ScreenFader& f) { f.SetFadeLevel(0.4f); }, {0.4f, 0.4f}}),
    [](const ::testing::TestParamInfo<FadeRow>& row) { return std::string(row.param.name); });

TEST(ScreenFaderLevels, ANewerRequestStopsTheRunningFadeWhereItIs) {
    Head head(false);
    head.ClearAtOnce();
    head.fader->DoFadeIn();
    EXPECT_EQ(head.Levels(2), (std::vector<float>{0.3f, 0.6f}));
    head.fader->DoFadeOut();
    // The new fade takes its first step at once, from where the old one stopped.
    EXPECT_NEAR(head.fader->CurrentLevel(), 0.3f, 1e-5f);
    EXPECT_EQ(head.fader->TargetLevel(), 0);
    // The request itself took the level from 0.6 to 0.3, the first frame brings it to 0 and the
    // second only confirms that it stays there.
    EXPECT_EQ(head.Levels(2), (std::vector<float>{0, 0}));
}

TEST(ScreenFaderLevels, TheCoverIsOffExactlyAtLevelZero) {
    Head head(false);
    head.fader->DoFadeOut();
    head.Levels(6);
    EXPECT_EQ(head.fader->CurrentLevel(), 0);
    EXPECT_FALSE(head.fader->fadeObject->ActiveSelf());
    head.fader->SetFadeLevel(0.1f);
    head.world.Step();
    EXPECT_TRUE(head.fader->fadeObject->ActiveSelf());
    EXPECT_NEAR(head.fader->CurrentLevel(), 0.1f, 1e-5f);
}

struct LoadRow {
    const char* name;
    GameState::State state;
    bool fadeOnSceneLoaded;
    // Levels at 0.5 s, 1.0 s (the clearing began in this frame: two steps of 0.3) and 1.25 s after
    // the load, starting clear.
    float at05, at10, at125;
    friend void PrintTo(const LoadRow& row, std::ostream* out) { *out << row.name; }
};

class SceneLoadFade : public ::testing::TestWithParam<LoadRow> {};

TEST_P(SceneLoadFade, LevelsAndFreeModeStartCoveredAndClearAfterOneSecond) {
    const LoadRow& row = GetParam();
    Head head(row.fadeOnSceneLoaded);
    head.ClearAtOnce();
    head.Announce(row.state);
    // A row that expects 0 after half a second was never covered. In the other rows the cover must
    // be complete at once, without fading in.
    EXPECT_EQ(head.fader->CurrentLevel(), row.at05 == 0 ? 0 : 1) << "at once";
    head.world.StepSeconds(0.5);
    EXPECT_NEAR(head.fader->CurrentLevel(), row.at05, 1e-5f);
    head.world.StepSeconds(0.5);
    EXPECT_NEAR(head.fader->CurrentLevel(), row.at10, 1e-5f);
    // Five more frames pass here. The level goes from 0.4 to 0.1 in the first and reaches 0 in the
    // second, where it stops.
    head.world.StepSeconds(0.25);
    EXPECT_NEAR(head.fader->CurrentLevel(), row.at125, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Rows, SceneLoadFade,
                         ::testing::Values(LoadRow{"Level", GameState::State::Level, true, 1, 0.4f, 0},
                                           LoadRow{"Freemode", GameState::State::Freemode, true, 1, 0.4f, 0},
                                           LoadRow{"MenuLeftToThePlayer", GameState::State::Menu, true, 0, 0, 0},
                                           LoadRow{"Switched off", GameState::State::Level, false, 0, 0, 0}),
                         [](const ::testing::TestParamInfo<LoadRow>& row) {
                             std::string name = row.param.name;
                             // GoogleTest rejects names with spaces, so "Switched off" becomes
                             // "Switchedoff".
                             std::erase(name, ' ');
                             return name;
                         });

TEST(SceneLoadFade, LaterRequestsDoNotStopTheDelayedClearing) {
    Head head;
    head.Announce(GameState::State::Level);
    head.world.StepSeconds(0.5);
    // The request comes 0.5 s after the load and the level falls from 1 to 0.7 to 0.5. At 0.9 s it
    // still rests there; the clearing begins at 1 s and has reached 0 well before the last check
    // at 1.4 s.
    head.fader->SetFadeLevel(0.5f);
    head.world.StepSeconds(0.4);
    EXPECT_NEAR(head.fader->CurrentLevel(), 0.5f, 1e-5f);
    head.world.StepSeconds(0.5);
    EXPECT_EQ(head.fader->CurrentLevel(), 0) << "the clearing still came, 1 s after the load";
}

TEST(SceneLoadFade, ADisabledFaderNoLongerListens) {
    Head head;
    head.ClearAtOnce();
    // The head was created with scene-load fading on, so only the disabling can explain why the
    // view stays clear.
    head.fader->SetEnabled(false);
    head.Announce(GameState::State::Level);
    EXPECT_EQ(head.fader->CurrentLevel(), 0);
}

}  // namespace
}  // namespace ballpoint
