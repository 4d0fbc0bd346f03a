/*
 * Records a tour through the menu, a level and its pause panel as controller input, and checks
 * what happens when that input is replayed. TourTheMenu is the script; the first test runs it and
 * writes the recording only on request, while the second steps the stored recording frame by frame
 * without the script. The two are tied by the recording's name and by the tour's order, which the
 * second test spells out as lists of scenes and states. A change to the tour therefore needs a new
 * recording and perhaps new lists.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/VolumeSlider.h"
#include "engine/content/ContentFingerprint.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneQuery.h"
#include "engine/core/Transform.h"
#include "engine/settings/Settings.h"
#include "engine/xr/ReplayBackend.h"
#include "flow/GameState.h"
#include "flow/LevelManager.h"
#include "tests/integration/ControllerPlayer.h"
#include "tests/integration/LevelSession.h"
#include "tests/integration/ScriptRecording.h"
#include "ui/HoverButton.h"
#include "ui/MenuUI.h"
#include "ui/PauseUI.h"

namespace ballpoint {
namespace {

constexpr int SECOND = ControllerPlayer::SECOND;
// The music knob goes this far towards its quiet end.
constexpr Vector3 QUIETER{-0.1f, 0, 0};

// An empty reference counts as not shown, so waiting on a missing panel runs into the timeout
// rather than a null access.
bool Shown(const Ref<SceneObject>& panel) { return panel && panel->ActiveInHierarchy(); }

// Without a GameState this answers Menu, so callers to whom the difference matters must check the
// instance themselves.
GameState::State StateNow() { return GameState::Instance() ? GameState::Instance()->currentState : GameState::State::Menu; }

// Boot, the menu's settings with the music turned down by hand, the level panel (its second tab when
// the catalogue has one), a level started, paused with the controller's start button, resumed on the
// pause panel, paused again and back to the menu from the panel (after its question).
void TourTheMenu(LevelSession& session, ControllerPlayer& player) {
    ASSERT_TRUE(player.WaitUntil([&] { return session.IsLoaded("Menu") && FindFirst<MenuUI>(); }, 10 * SECOND));
    player.Wait(SECOND / 2);
    const Ref<MenuUI> menu(FindFirst<MenuUI>());
    // Checked here because the presses below dereference these buttons.
    ASSERT_TRUE(menu->settingsButton && menu->levelModeButton && menu->levelModeStartButton);

    player.Press(*menu->settingsButton);
    ASSERT_TRUE(player.WaitUntil([&] { return Shown(menu->settingsPanel); }, SECOND)) << "SETTINGS opened nothing";
    const MusicSlider* music = FindFirst<MusicSlider>();
    ASSERT_NE(music, nullptr);
    // The hand moves 0.1; the replay test asks only that the stored knob ends more than 0.05 below
    // its default.
    player.Drag(music->GetTransform(), QUIETER, 40);
    player.MoveTipTo(ControllerPlayer::REST, 30);

    player.Press(*menu->levelModeButton);
    ASSERT_TRUE(player.WaitUntil([&] { return Shown(menu->levelModePanel); }, SECOND)) << "LEVELS opened nothing";
    // Tabs count from 0, so a last index of 0 means a single tab and nothing to turn to.
    if (menu->lastTabIndex > 0 && menu->nextTabButton) {
        player.Press(*menu->nextTabButton);
        ASSERT_TRUE(player.WaitUntil([&] { return menu->currentSelectedTabIndex == 1; }, SECOND));
    }
    player.Press(*menu->levelModeStartButton);
    player.MoveTipTo(ControllerPlayer::REST, 30);
    // The pause steps need the panel as well as the level, so both are waited for.
    ASSERT_TRUE(player.WaitUntil([&] { return LevelManager::Instance() && FindFirst<PauseUI>(); }, 4 * SECOND));
    player.Wait(SECOND);

    player.PressStartButton();
    ASSERT_TRUE(player.WaitUntil([] { return StateNow() == GameState::State::Paused; }, SECOND));
    player.Wait(SECOND / 2);
    // Looked up once and used for both pauses, as the level stays loaded between them.
    const Ref<PauseUI> pause(FindFirst<PauseUI>());
    ASSERT_TRUE(pause && pause->resumeButton && pause->menuButton);
    player.Press(*pause->resumeButton);
    ASSERT_TRUE(player.WaitUntil([] { return StateNow() == GameState::State::Level; }, SECOND)) << "RESUME did not";
    player.MoveTipTo(ControllerPlayer::REST, 30);
    player.Wait(SECOND / 2);

    player.PressStartButton();
    ASSERT_TRUE(player.WaitUntil([] { return StateNow() == GameState::State::Paused; }, SECOND));
    player.Wait(SECOND / 2);
    player.Press(*pause->menuButton);
    ASSERT_TRUE(player.WaitUntil([&] { return Shown(pause->areYouSurePanel); }, SECOND)) << "MENU did not ask";
    ASSERT_TRUE(pause->yesButton);
    player.Press(*pause->yesButton);
    ASSERT_TRUE(player.WaitUntil([&] { return session.IsLoaded("Menu"); }, 3 * SECOND)) << "YES did not lead back";
    // The replay runs exactly as many frames as were recorded, so this second gives it time to
    // show the state after the return to the menu.
    player.Wait(SECOND);
}

TEST(MenuTourReplayTest, GeneratesTheReplayWhenAsked) {
    // Only the variable's presence counts: any value, even 0, starts the recording.
    if (!std::getenv("BALLPOINT_WRITE_REPLAY")) GTEST_SKIP() << "set BALLPOINT_WRITE_REPLAY=1 to regenerate";
    RecordControllerPlay("MenuTour", "Boot", TourTheMenu);
}

// Replayed, the tour goes through the scenes it went through, pauses and resumes the level, and the
// music stays as quiet as the hand set it: in the settings store and in the audio manager.
TEST(MenuTourReplayTest, TheMusicSetByHandIsKeptThroughALevelAndItsPause) {
    // This is static and may still hold a level chosen by an earlier test in the same process.
    LevelManager::currentLevel.reset();
    auto replay = ReplayBackend::Open(LevelSession::Replay("MenuTour"));
    ASSERT_TRUE(replay) << replay.ErrorMessage();
    const auto content = ContentFingerprint::Of(LevelSession::ContentDir());
    ASSERT_TRUE(content) << content.ErrorMessage();
    // Only an expectation, so the replay still runs on other content and this message stands
    // beside any later failures.
    EXPECT_EQ(replay.Value()->Start().contentFingerprint, content.Value())
        << "MenuTour.input was made on other content: make it again with scripts/remake-replays.sh";
    // Taken now because the next line moves the backend into the session.
    const int frames = static_cast<int>(replay.Value()->FrameCount());
    LevelSession session(std::move(replay).Value());
    ASSERT_TRUE(session.Load("Boot"));
    std::vector<GameState::State> states;
    for (int frame = 0; frame < frames; ++frame) {
        session.World().Step();
        const bool pastBoot = session.Loads().size() > 1;
        // Keeps changes only, so a pause of many frames is one entry. States before the second
        // load are left out, and the instance is checked so that a missing GameState isn't noted
        // as Menu.
        if (pastBoot && GameState::Instance() && (states.empty() || states.back() != StateNow())) {
            states.push_back(StateNow());
        }
    }
    std::vector<std::string> names;
    for (const auto& load : session.Loads()) names.push_back(load.name);
    // The whole list is compared, so a scene loaded once too often fails as well as one left out.
    EXPECT_EQ(names, (std::vector<std::string>{"Boot", "Menu", "Level1", "Menu"}));
    using S = GameState::State;
    EXPECT_EQ(states, (std::vector<S>{S::Menu, S::Level, S::Paused, S::Level, S::Paused, S::Menu}));

    // If nothing was stored, the default comes back and the next check fails.
    const float knob = Settings::GetFloat(MusicSlider::MUSIC_SLIDER_X, MusicSlider::DEFAULT_KNOB_X);
    EXPECT_LT(knob, MusicSlider::DEFAULT_KNOB_X - 0.05f) << "the hand slid the music knob down";
    EXPECT_LT(AudioManager::musicVolume, AudioManager::DEFAULT_MUSIC_VOLUME);
    // The fallback of -1 makes a volume that was never stored show up as a mismatch.
    EXPECT_FLOAT_EQ(Settings::GetFloat(AudioManager::MUSIC_VOLUME, -1), AudioManager::musicVolume);
}

}  // namespace
}  // namespace ballpoint
