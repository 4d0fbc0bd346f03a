/*
 * Checks how the game pauses and resumes, by the start button, by the panel's own buttons and by
 * the headset losing focus. PausableScene wires a rig, its pause panel and the game state over a
 * simulated headset backend, then activates the rig and steps the world once. Headset input is
 * written into the backend's state and takes effect at the next step, while calls to the panel and
 * button events are checked straight afterwards. The tests follow the current and the remembered
 * game state, the panel's place before the head, the static pause events and the global audio
 * volume.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathPrint.h"
#include "engine/xr/HeadsetRuntime.h"
#include "engine/xr/SimulatedBackend.h"
#include "engine/xr/XRModule.h"
#include "flow/GameState.h"
#include "flow/LevelData.h"
#include "flow/LevelDataHolder.h"
#include "flow/LevelManager.h"
#include "rig/PlayerVR.h"
#include "rig/ScreenFader.h"
#include "rig/SmoothLocomotion.h"
#include "tests/support/TestWorld.h"
#include "ui/ApplicationFocusManager.h"
#include "ui/HoverButton.h"
#include "ui/PauseUI.h"

namespace ballpoint {

namespace {

using State = SceneAnnouncement::State;

// A scene with the game state, a catalogue with free mode, a rig (head, fader, smooth locomotion)
// and its pause panel, in the given game state, with simulated headset input.
class PausableScene {
public:
    explicit PausableScene(State state) {
        SimulatedBackend* simulated = nullptr;
        {
            auto backend = std::make_unique<SimulatedBackend>();
            // Taken before the move, which leaves `backend` empty. The module owns the object from
            // then on, so this pointer is good for as long as the module exists.
            simulated = backend.get();
            world.GetEngine().AddModule(std::make_unique<XRModule>(std::move(backend)));
        }
        xr = simulated;
        gameState = &world.SpawnWith<GameState>("GameState");
        gameState->currentState = state;
        focus = &world.SpawnWith<ApplicationFocusManager>("ApplicationFocusManager");
        LevelDataHolder& catalogue = world.SpawnWith<LevelDataHolder>("LevelDataHolder");
        catalogue.freeModeData = std::make_shared<LevelData>();
        // The current level is static and outlives a scene, so it is written for every state; null
        // clears what an earlier test may have left.
        LevelManager::currentLevel = state == State::Freemode ? catalogue.freeModeData : nullptr;

        SceneObject& rig = world.Spawn("PlayerRig");
        // Kept inactive until the panel's references are filled in, so that the components of the
        // rig don't start with empty ones.
        rig.SetActive(false);
        player = &rig.AddComponent<PlayerVR>();
        player->fader = &rig.AddComponent<ScreenFader>();
        head = &world.Spawn("Head", &rig.GetTransform()).GetTransform();
        // Off the origin, pitched and turned, so a panel left at a default place or facing along
        // an axis would fail the position and direction checks.
        head->SetPosition({0.2f, 1.6f, -0.3f});
        head->SetRotation(Quaternion::Euler(10, 70, 0));
        player->mainCamera = head;
        locomotion = &world.Spawn("Controller", &rig.GetTransform()).AddComponent<SmoothLocomotion>();

        pause = &rig.AddComponent<PauseUI>();
        SceneObject& holder = world.Spawn("PausePanel", &rig.GetTransform());
        pause->holder = &holder;
        pause->mainPanel = &world.Spawn("Main", &holder.GetTransform());
        pause->areYouSurePanel = &world.Spawn("Question", &holder.GetTransform());
        pause->settingsTab = &world.Spawn("Settings", &holder.GetTransform());
        // The loop runs over the addresses of the fields and fills them in place. All five buttons
        // sit under the main panel, so they disappear with it when the question is shown.
        for (auto* button : {&pause->resumeButton, &pause->restartButton, &pause->settingsButton, &pause->menuButton,
                             &pause->exitButton}) {
            *button = &world.Spawn("Button", &pause->mainPanel->GetTransform()).AddComponent<HoverButton>();
        }
        pause->yesButton = &world.Spawn("Yes", &pause->areYouSurePanel->GetTransform()).AddComponent<HoverButton>();
        pause->noButton = &world.Spawn("No", &pause->areYouSurePanel->GetTransform()).AddComponent<HoverButton>();
        // Created without a parent, so hiding or moving the rig doesn't affect it; the pause has
        // to hide it explicitly.
        pause->table = &world.Spawn("Table");
        // The holder, the question and the settings start closed. The main panel keeps its own
        // active flag, so opening the holder is enough to show it.
        holder.SetActive(false);
        pause->areYouSurePanel->SetActive(false);
        pause->settingsTab->SetActive(false);
        rig.SetActive(true);
        world.Step();
    }

    // One step sees the button down and the next sees it up. Without the release, a second call
    // would look like a button still held and not like a new press.
    void PressStart() {
        xr->State().runtime.startButton = true;
        world.Step();
        xr->State().runtime.startButton = false;
        world.Step();
    }

    // Declared first, so it is destroyed last. The pointers below refer to objects living in it
    // and own nothing.
    TestWorld world;
    SimulatedBackend* xr = nullptr;
    GameState* gameState = nullptr;
    ApplicationFocusManager* focus = nullptr;
    PlayerVR* player = nullptr;
    Transform* head = nullptr;
    SmoothLocomotion* locomotion = nullptr;
    PauseUI* pause = nullptr;
};

TEST(PauseUITest, StartPausesInFrontOfTheEyesDimsAndStopsAndStartAgainResumes) {
    PausableScene scene(State::Level);
    // The counters are declared before the subscriptions whose handlers capture them by reference,
    // so they outlive them.
    int pauses = 0, resumes = 0;
    Subscription paused = PauseUI::onPause.Subscribe([&] { ++pauses; });
    Subscription resumed = PauseUI::onResume.Subscribe([&] { ++resumes; });

    scene.PressStart();
    EXPECT_EQ(scene.gameState->currentState, State::Paused);
    // The state before the pause is remembered here, and the second press has to bring the game
    // back to it.
    EXPECT_EQ(scene.pause->previousState, State::Level);
    const Transform& panel = scene.pause->holder->GetTransform();
    EXPECT_TRUE(scene.pause->holder->ActiveSelf());
    // The panel belongs half a unit along the head's forward direction, including its pitch, and
    // not merely ahead at eye height.
    EXPECT_TRUE(Vector3::Approximately(panel.Position(), scene.head->Position() + scene.head->Forward() * 0.5f, 1e-4f));
    EXPECT_TRUE(Vector3::Approximately(panel.Forward(), scene.head->Forward(), 1e-4f))
        << "turned half round from looking at the eyes, its front faces the player";
    EXPECT_FALSE(scene.pause->table->ActiveSelf());
    // Compares the level the fader is heading for, so the test needn't step through the fade
    // itself.
    EXPECT_FLOAT_EQ(scene.player->fader->TargetLevel(), 0.97f);
    EXPECT_EQ(pauses, 1);

    scene.PressStart();
    EXPECT_EQ(scene.gameState->currentState, State::Level);
    EXPECT_FALSE(scene.pause->holder->ActiveSelf());
    EXPECT_TRUE(scene.pause->table->ActiveSelf());
    EXPECT_FLOAT_EQ(scene.player->fader->TargetLevel(), 0.0f);
    EXPECT_EQ(resumes, 1);
}

// `smoothLocomotion` is the setting expected after resuming. It isn't the setting before the
// pause, which is on in both rows.
struct ResumeRow {
    const char* name;
    State state;
    bool smoothLocomotion;
    friend void PrintTo(const ResumeRow& row, std::ostream* out) { *out << row.name; }
};

class ResumeLocomotion : public ::testing::TestWithParam<ResumeRow> {};

TEST_P(ResumeLocomotion, IsOnAgainOnlyInFreeMode) {
    PausableScene scene(GetParam().state);
    // Switched on even in a level, so that the pause has something to switch off. In the level row
    // it must then stay off after resuming, which shows that the mode decides and not the earlier
    // setting.
    scene.locomotion->SetEnabled(true);
    scene.pause->Show();
    EXPECT_FALSE(scene.locomotion->IsEnabled());
    scene.pause->Resume();
    EXPECT_EQ(scene.locomotion->IsEnabled(), GetParam().smoothLocomotion);
}

INSTANTIATE_TEST_SUITE_P(Rows, ResumeLocomotion,
                         ::testing::Values(ResumeRow{"Level", State::Level, false},
                                           ResumeRow{"Freemode", State::Freemode, true}),
                         [](const ::testing::TestParamInfo<ResumeRow>& row) { return std::string(row.param.name); });

// Works through the buttons' events without moving a hand. The first round answers no and then
// tries yes, which must find no listener left; the second round asks from the settings tab and
// quits.
TEST(PauseUITest, TheQuestionBindsItsAnswersOnlyWhileOpen) {
    PausableScene scene(State::Level);
    scene.pause->Show();
    scene.pause->exitButton->onButtonUp.Invoke();
    EXPECT_FALSE(scene.pause->mainPanel->ActiveSelf());
    EXPECT_TRUE(scene.pause->areYouSurePanel->ActiveSelf());
    scene.pause->noButton->onButtonUp.Invoke();
    EXPECT_TRUE(scene.pause->mainPanel->ActiveSelf());
    EXPECT_FALSE(scene.pause->areYouSurePanel->ActiveSelf());
    scene.pause->yesButton->onButtonUp.Invoke();
    EXPECT_FALSE(Application::IsQuitting()) << "no is gone with the question";

    // Opens the settings first, so the second question is asked from another tab than the first
    // one was.
    scene.pause->settingsButton->onButtonUp.Invoke();
    EXPECT_TRUE(scene.pause->settingsTab->ActiveSelf());
    scene.pause->exitButton->onButtonUp.Invoke();
    scene.pause->yesButton->onButtonUp.Invoke();
    EXPECT_TRUE(Application::IsQuitting());
}

// `stateAfterLoss` is the game state once focus is gone, and `remembered` the state that the panel
// keeps to return to.
struct FocusRow {
    const char* name;
    State state;
    bool alreadyPaused;
    State stateAfterLoss;
    State remembered;
    friend void PrintTo(const FocusRow& row, std::ostream* out) { *out << row.name; }
};

class FocusLoss : public ::testing::TestWithParam<FocusRow> {};

TEST_P(FocusLoss, PausesOutsideTheMenuOnceAndSilencesEverything) {
    const FocusRow& row = GetParam();
    PausableScene scene(row.state);
    // Paused before the subscription is made, so the counter holds pauses caused by the loss of
    // focus and not this one.
    if (row.alreadyPaused) scene.pause->Show();
    int pauses = 0;
    Subscription paused = PauseUI::onPause.Subscribe([&] { ++pauses; });

    // Changing the flag does nothing by itself; the world step below lets the game notice it.
    scene.xr->State().runtime.inputFocus = false;
    scene.world.Step();
    EXPECT_EQ(scene.gameState->currentState, row.stateAfterLoss);
    EXPECT_EQ(scene.pause->previousState, row.remembered);
    // The condition groups as (menu or already paused) ? 0 : 1, so InALevel expects one event and
    // the other two rows none.
    EXPECT_EQ(pauses, row.state == State::Menu || row.alreadyPaused ? 0 : 1);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.0f);

    // Moved while focus is away, so a panel that merely stayed where it was would fail the
    // position check after the return.
    scene.head->SetPosition({1, 1.7f, 1});
    scene.xr->State().runtime.inputFocus = true;
    scene.world.Step();
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.0f);
    EXPECT_EQ(scene.gameState->currentState, row.stateAfterLoss) << "the game stays paused until resumed";
    // In the menu nothing was paused and no panel was opened, so there is no position to check.
    if (row.stateAfterLoss == State::Paused) {
        EXPECT_TRUE(Vector3::Approximately(scene.pause->holder->GetTransform().Position(),
                                           scene.head->Position() + scene.head->Forward() * 0.5f, 1e-4f))
            << "brought back in front of the head";
    }
}

// WhilePaused guards the remembered state: a second pause on top of the first would replace
// Freemode with Paused, and resuming would then lead back into the pause.
INSTANTIATE_TEST_SUITE_P(
    Rows, FocusLoss,
    ::testing::Values(FocusRow{"InALevel", State::Level, false, State::Paused, State::Level},
                      FocusRow{"InTheMenu", State::Menu, false, State::Menu, State::Menu},
                      FocusRow{"WhilePaused", State::Freemode, true, State::Paused, State::Freemode}),
    [](const ::testing::TestParamInfo<FocusRow>& row) { return std::string(row.param.name); });

// The engine's pause notice takes effect at once, so no step is needed between the call and the
// checks. It must pause and mute as lost focus does, and its end must bring the sound back.
TEST(FocusLoss, ThePausedApplicationCountsAsLostFocus) {
    PausableScene scene(State::Level);
    scene.world.GetEngine().NotifyApplicationPause(true);
    EXPECT_EQ(scene.gameState->currentState, State::Paused);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.0f);
    scene.world.GetEngine().NotifyApplicationPause(false);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.0f);
}

}  // namespace
}  // namespace ballpoint
