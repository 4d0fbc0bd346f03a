/*
 * Loads authored scenes from the content directory into a LevelSession and checks that what they
 * hold is wired to the code that drives it. Many tests start from LoadedScene, which clears static
 * state, loads a scene and runs two frames; those that need their own backend build the session
 * themselves and clear what they depend on. LevelScene repeats one set of checks over several
 * level scenes through their LevelManager. The last two tests read content without a session.
 * Instances such as PlayerVR or LevelManager are fetched after a load, since they come with the
 * scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include "audio/AudioManager.h"
#include "drawing/DrawAndGrabManager.h"
#include "drawing/DrawAnimation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/ContentUsage.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneQuery.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/services/ServicesModule.h"
#include "engine/xr/ReplayBackend.h"
#include "engine/xr/SimulatedBackend.h"
#include "engine/xr/XRModule.h"
#include "flow/FloatingLogoController.h"
#include "flow/GameState.h"
#include "flow/LevelData.h"
#include "flow/LevelFinishPanel.h"
#include "flow/LevelManager.h"
#include "input/InputBridge.h"
#include "interaction/Slider.h"
#include "interaction/VRUtils.h"
#include "platform/OculusAchievements.h"
#include "platform/OculusLeaderboards.h"
#include "platform/OculusPlatform.h"
#include "props/BlockedThingsManager.h"
#include "rig/HandCollision.h"
#include "rig/LocomotionManager.h"
#include "rig/PlayerTeleport.h"
#include "rig/PlayerVR.h"
#include "rig/ScreenFader.h"
#include "rig/SmoothLocomotion.h"
#include "tests/integration/LevelSession.h"
#include "tests/support/game/FingertipHand.h"
#include "ui/HoverButton.h"
#include "ui/MenuUI.h"

namespace ballpoint {
namespace {

using State = GameState::State;

// Joins the text of the error lines, one per line, for use in a failure message; the result is
// empty when nothing was logged as an error.
std::string Errors(const LogCapture& log) {
    std::string errors;
    for (const LogLine& line : log.Lines()) {
        if (line.level == LogLevel::Error) errors += line.text + "\n";
    }
    return errors;
}

// A session with the scene loaded and its first frames run.
struct LoadedScene {
    explicit LoadedScene(const char* scene) : session(std::make_unique<SimulatedBackend>()) {
        // Both are static and outlive a session, so a level or platform state left by an earlier
        // test would otherwise carry over into this one. They are cleared before the load, because
        // the scene's objects may read them as they start.
        LevelManager::currentLevel.reset();
        OculusPlatform::ResetRunState();
        // The result is kept instead of asserted, because a fatal gtest assertion cannot be used
        // in a constructor. Each test has to assert it before touching the scene.
        loaded = session.Load(scene);
        session.World().Step(2);
    }
    LevelSession session;
    bool loaded = false;
};

// The boot scene's game state announces every load from then on, once, and its hearers react.
TEST(ContentWiringTest, TheGameStateAnnouncesEverySceneOnceAndItsListenersReact) {
    LoadedScene t("Boot");
    ASSERT_TRUE(t.loaded);
    std::vector<State> announced;
    // Subscribed once Boot is loaded and has stepped, so the list expected at the end begins with
    // Menu. The returned handle is held in a local to keep the listener for the length of the
    // test.
    Subscription listening = GameState::onSceneLoaded.Subscribe([&](State state) { announced.push_back(state); });
    // Nothing is pressed here: Boot goes on to Menu by itself within these nine seconds.
    t.session.World().StepSeconds(9);
    ASSERT_EQ(t.session.Loads().back().name, "Menu") << Errors(t.session.World().Log());
    EXPECT_FLOAT_EQ(PlayerVR::Instance()->fader->TargetLevel(), PlayerVR::MENU_FADE_LEVEL) << "the menu is dimmed";
    const AudioManager* audio = AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    ASSERT_NE(audio->audioSource.Get(), nullptr);
    EXPECT_EQ(audio->audioSource->Clip(), audio->menuAmbient);
    EXPECT_NE(audio->menuAmbient, nullptr);

    ASSERT_TRUE(t.session.Load("Freemode"));
    t.session.World().Step();
    // Free mode gets about as the player chose, teleporting until told otherwise.
    const LocomotionManager* locomotion = PlayerVR::Instance()->GetComponent<LocomotionManager>();
    ASSERT_NE(locomotion, nullptr);
    EXPECT_EQ(locomotion->SelectedLocomotion(), LocomotionType::Teleport);
    EXPECT_TRUE(PlayerVR::Instance()->GetComponent<PlayerTeleport>()->IsEnabled()) << "free mode teleports";
    ASSERT_TRUE(t.session.Load("Level1"));
    t.session.World().Step();
    EXPECT_FALSE(PlayerVR::Instance()->smoothLocomotion->IsEnabled());
    const auto& levelClips = AudioManager::Instance()->levelAmbients;
    // Any clip of the list is accepted, so the check does not depend on which one the manager
    // picks for the level.
    EXPECT_NE(std::find(levelClips.begin(), levelClips.end(), AudioManager::Instance()->audioSource->Clip()),
              levelClips.end())
        << "a level ambience plays";
    // The whole list is compared, so a scene announced twice, left out or out of order fails. The
    // count after it shows that the loads have not piled up further GameState objects.
    EXPECT_EQ(announced, (std::vector<State>{State::Menu, State::Freemode, State::Level}));
    EXPECT_EQ(FindAll<GameState>().size(), 1u);
}

// The boot logo and the menu show over the faded and the dimmed view: they are on the layer that
// the rig's UI camera draws over it.
TEST(ContentWiringTest, TheLogoAndTheMenuAreDrawnOverTheFadedView) {
    struct Row {
        const char* scene;
        // A callable rather than a pointer, because the object exists only once the row's scene
        // has been loaded.
        std::function<SceneObject*()> shown;
    };
    const Row rows[] = {
        {"Boot", [] { return &FindFirst<FloatingLogoController>()->canvasHolder->Owner(); }},
        {"Menu", [] { return &FindFirst<MenuUI>()->Owner(); }},
    };
    for (const Row& row : rows) {
        LoadedScene t(row.scene);
        ASSERT_TRUE(t.loaded) << row.scene;
        const Camera* uiCamera = PlayerVR::Instance()->uiCamera.Get();
        ASSERT_NE(uiCamera, nullptr);
        EXPECT_TRUE(uiCamera->IsEnabled()) << row.scene;
        SceneObject* shown = row.shown();
        ASSERT_NE(shown, nullptr);
        std::vector<Component*> drawn;
        for (Renderer* renderer : shown->GetComponentsInChildren<Renderer>(true)) drawn.push_back(renderer);
        for (TextLabel* label : shown->GetComponentsInChildren<TextLabel>(true)) drawn.push_back(label);
        // With nothing collected the loop below would pass without having checked a single layer.
        ASSERT_FALSE(drawn.empty()) << row.scene;
        for (const Component* component : drawn) {
            EXPECT_TRUE(uiCamera->DrawsLayer(component->Owner().Layer()))
                << row.scene << ": " << component->Owner().Name() << " would vanish under the fade";
        }
    }
}

// Playing from boot, the first scene's platform services take the score and the achievement.
TEST(ContentWiringTest, FinishingLevel1FromBootSubmitsTheScoreAndUnlocksItsAchievement) {
    // This test builds its own session around a replay instead of using LoadedScene, so it clears
    // the static state itself.
    LevelManager::currentLevel.reset();
    OculusPlatform::ResetRunState();
    auto replay = ReplayBackend::Open(LevelSession::Replay("FromBoot"));
    ASSERT_TRUE(replay) << replay.ErrorMessage();
    // The count is read before the backend is moved into the session, after which the result no
    // longer owns it. It sets how many frames are stepped, so the run lasts exactly as long as the
    // recording.
    const int frames = static_cast<int>(replay.Value()->FrameCount());
    LevelSession session(std::move(replay).Value());
    ASSERT_TRUE(session.Load("Boot"));
    const OculusPlatform* bootPlatform = nullptr;
    // Starts at -1 so that a level never finished fails the check after the loop instead of being
    // compared with the board.
    int finalScore = -1;
    Subscription finished = LevelManager::onLevelFinished.Subscribe([&](int score) { finalScore = score; });
    for (int frame = 0; frame < frames; ++frame) {
        session.World().Step();
        // The first instance seen is pinned, and from then on every frame must show the same
        // pointer, including the frames around scene changes.
        if (!bootPlatform) bootPlatform = OculusPlatform::Instance();
        EXPECT_EQ(OculusPlatform::Instance(), bootPlatform) << "later scenes' copies give way to the first";
    }
    ASSERT_NE(bootPlatform, nullptr);
    ASSERT_GT(finalScore, 0) << "the level was not finished";

    const LevelSession::LevelRecord record = session.RecordOf("Level1");
    // One finish must leave exactly one entry on the board; a second submission of the same run
    // would show up here.
    ASSERT_EQ(record.board.size(), 1u);
    EXPECT_EQ(record.board[0].score, finalScore);
    ASSERT_TRUE(record.achievement);
    EXPECT_TRUE(record.achievement->unlocked);
}

// The logo floats at its offset in front of the head, fades in, and fades out before the menu.
TEST(ContentWiringTest, TheBootLogoFadesInAtItsOffsetAndOutBeforeTheMenu) {
    LoadedScene t("Boot");
    ASSERT_TRUE(t.loaded);
    FloatingLogoController* logo = FindFirst<FloatingLogoController>();
    ASSERT_NE(logo, nullptr);
    Transform* holder = logo->canvasHolder.Get();
    ASSERT_NE(holder, nullptr);
    const CanvasGroup* group = holder->Owner().GetComponentInChildren<CanvasGroup>(true);
    ASSERT_NE(group, nullptr) << "the logo needs a canvas group to fade";
    EXPECT_GT(logo->_offsetPos.Magnitude(), 0.5f);
    // Copied now because the logo is destroyed with the boot scene, while the value is needed
    // after the menu has loaded.
    const float shownSeconds = logo->_mainInterval;

    t.session.World().StepSeconds(1.5);
    const Transform* head = logo->TargetTransform();
    ASSERT_NE(head, nullptr);
    // The offset is in the head's own space, so it is taken through the head's transform before it
    // is compared with the holder's world position.
    EXPECT_LT(Vector3::Distance(holder->Position(), head->TransformPoint(logo->_offsetPos)), 0.01f);
    t.session.World().StepSeconds(2.0);
    EXPECT_FLOAT_EQ(group->Alpha(), 1) << "shown from 3 s";

    // The boot scene, logo and all, is gone once the menu is in.
    float alphaBeforeMenu = 1;
    // Alpha is sampled before each step, since the step that brings the menu also destroys the
    // group. When the loop ends, the variable holds the value from just before that step. The
    // limit of 12 seconds ends the loop if the menu never comes, and the assertion after it then
    // fails.
    while (t.session.Loads().size() < 2 && t.session.World().GameTime() < 12) {
        alphaBeforeMenu = group->Alpha();
        t.session.World().Step();
    }
    ASSERT_EQ(t.session.Loads().size(), 2u);
    EXPECT_LT(alphaBeforeMenu, 0.05f) << "the logo is gone when the menu comes";
    // The menu may come no sooner than the three seconds until the logo is fully shown, its
    // display time and its fade-out added together. An interval of 2 seconds, for instance, would
    // put the earliest load at 5 seconds plus the fade.
    EXPECT_GE(t.session.Loads()[1].gameTime, 3 + shownSeconds + FloatingLogoController::FADE_SECONDS);
}

// Each level scene loaded, with its controller.
class LevelScene : public ::testing::TestWithParam<const char*> {
protected:
    // A fatal failure here makes gtest skip the test body, so the tests can use the level without
    // checking it again.
    void SetUp() override {
        loaded = std::make_unique<LoadedScene>(GetParam());
        ASSERT_TRUE(loaded->loaded);
        level = LevelManager::Instance();
        ASSERT_NE(level, nullptr);
    }
    TestWorld& World() { return loaded->session.World(); }

    std::unique_ptr<LoadedScene> loaded;
    // Points into the scene owned by the session above, so it is valid only while that scene stays
    // loaded.
    LevelManager* level = nullptr;
};

// What a level scene must author for its controller: the finish sound, the locked items, the
// controls hidden behind the result panel, the paint material, the drawing hint and pinch button.
TEST_P(LevelScene, AuthorsWhatItsControllerAndDrawingNeed) {
    EXPECT_NE(level->finishSound, nullptr);
    ASSERT_NE(level->blockedThings.Get(), nullptr);
    DrawAndGrabManager* drawing = level->drawManager.Get();
    ASSERT_NE(drawing, nullptr);

    ASSERT_NE(drawing->paintMaterial, nullptr);
    // One colour has to agree in three places: the paint material, the static current colour that
    // drawing uses, and the mesh of the level's paint object. A scene that authors only one of
    // them differently fails here.
    const Color paint = drawing->paintMaterial->GetColor(Material::MAIN_COLOR);
    EXPECT_EQ(DrawAndGrabManager::currentColor, paint);
    EXPECT_EQ(level->paint->GetComponent<MeshRenderer>()->GetMaterial().GetColor(Material::MAIN_COLOR), paint);

    DrawAnimation* hint = FindFirst<DrawAnimation>();
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(hint->handTrackingModel && hint->controllersModel);
    // No hand tracking is simulated in this session, so the hint must show its controller model
    // and keep the other one hidden.
    EXPECT_TRUE(hint->controllersModel->ActiveInHierarchy());
    EXPECT_FALSE(hint->handTrackingModel->ActiveInHierarchy());

    ASSERT_NE(drawing->pinchButton.Get(), nullptr);
    ASSERT_NE(drawing->pinchTypeText.Get(), nullptr);
    EXPECT_EQ(drawing->pinchTypeText->Text(), "GRAB");
    FingertipHand finger(World(), *PlayerVR::Instance(), ControllerHand::Right);
    // Goes through a simulated fingertip instead of calling the button's handler, so the button's
    // place and collider in the scene are tested along with its wiring. The half second leaves the
    // press time to take effect.
    ASSERT_TRUE(finger.Press(*drawing->pinchButton));
    World().StepSeconds(0.5);
    EXPECT_EQ(drawing->pinchTypeText->Text(), "DRAW");
}

// START locks the listed buttons and the speed slider, with their locked looks; STOP frees them.
TEST_P(LevelScene, StartLocksTheListedItemsAndStopFreesThem) {
    BlockedThingsManager& blocked = *level->blockedThings;
    ASSERT_FALSE(blocked.buttonsToBlock.empty());
    ASSERT_NE(blocked.ballSpeedSlider.Get(), nullptr);
    // Two components refer to the slider separately, and both must mean the same object. Otherwise
    // START would lock one slider while the level reads another.
    EXPECT_EQ(blocked.ballSpeedSlider.Get(), level->ballSpeedSlider.Get());
    Collider* sliderCollider = blocked.ballSpeedSlider->GetComponent<Collider>();
    ASSERT_NE(sliderCollider, nullptr);
    // Compares shared materials by pointer, so an equal-looking copy does not count. The slider
    // has a free look of its own but shares the buttons' locked one: asked for the unblocked look
    // it must wear sliderUnblocked, asked for the blocked look it must wear buttonBlocked.
    const auto looks = [&](const std::shared_ptr<Material>& look) {
        bool all = blocked.ballSpeedSlider->GetComponent<MeshRenderer>()->SharedMaterial() ==
                   (look == blocked.buttonUnblocked ? blocked.sliderUnblocked : blocked.buttonBlocked);
        for (const Ref<HoverButton>& button : blocked.buttonsToBlock) {
            all = all && button->Owner().GetComponentInChildren<MeshRenderer>(true)->SharedMaterial() == look;
        }
        return all;
    };
    // If both looks were one material, the button checks below would pass without any switch
    // having happened.
    ASSERT_NE(blocked.buttonUnblocked, blocked.buttonBlocked);

    level->ToggleStart();
    for (const Ref<HoverButton>& button : blocked.buttonsToBlock) EXPECT_FALSE(button->IsEnabled());
    EXPECT_FALSE(sliderCollider->IsEnabled());
    EXPECT_TRUE(looks(blocked.buttonBlocked));
    EXPECT_TRUE(level->startLevelBtn->IsEnabled()) << "STOP stays usable";

    // The same call both starts and stops, so this second one is the STOP, and everything checked
    // above must be back as it was.
    level->ToggleStart();
    for (const Ref<HoverButton>& button : blocked.buttonsToBlock) EXPECT_TRUE(button->IsEnabled());
    EXPECT_TRUE(sliderCollider->IsEnabled());
    EXPECT_TRUE(looks(blocked.buttonUnblocked));
}

// Finishing plays the finish sound at the ball and hides the table's START and RESET, so that a
// reset during the count-up cannot leave the level drawing with no paint.
TEST_P(LevelScene, FinishingSoundsAndHidesTheTableControlsUntilRestart) {
    LevelFinishPanel& panel = *level->finishPanel;
    level->ToggleStart();
    // A frame runs between start and finish, so that the level is properly under way when it ends.
    World().Step();
    level->FinishLevel();
    World().Step();

    const AudioSource* sound = nullptr;
    for (AudioSource* source : FindAll<AudioSource>()) {
        // The sound plays on a temporary object that nothing in the level refers to, so it is
        // found by the name VRUtils gives such objects.
        if (source->Owner().Name() == VRUtils::TEMP_AUDIO_NAME) sound = source;
    }
    ASSERT_NE(sound, nullptr) << "no finish sound";
    EXPECT_EQ(sound->Clip(), level->finishSound);
    EXPECT_LT(Vector3::Distance(sound->GetTransform().Position(), level->ball->GetTransform().Position()), 1e-4f);

    for (HoverButton* button : {level->startLevelBtn.Get(), level->resetLevelBtn.Get(), level->resetBallBtn.Get()}) {
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->Owner().ActiveInHierarchy()) << button->Owner().Name() << " is live behind the panel";
    }
    // The wait goes 0.2 seconds past the count-up, during which the remaining paint drains. The
    // zero is thus its final value and not one caught on the way down.
    World().StepSeconds(LevelFinishPanel::COUNT_SECONDS + 0.2);
    EXPECT_FLOAT_EQ(level->paintingCapacity, 0);
    FingertipHand finger(World(), *PlayerVR::Instance(), ControllerHand::Right);
    ASSERT_TRUE(finger.Press(*panel.restartButton));
    World().StepSeconds(0.5);
    // Restart must refill the paint from the current level's data and bring the hidden table
    // buttons back, or the next try could not be played.
    EXPECT_FLOAT_EQ(level->paintingCapacity, LevelManager::currentLevel->initialPaintingCapacity);
    EXPECT_TRUE(level->resetLevelBtn->Owner().ActiveInHierarchy());
    EXPECT_TRUE(level->startLevelBtn->Owner().ActiveInHierarchy());
}

// A fingertip on RESET during the count-up does nothing: the level stays finished while the paint
// drains, instead of going back to drawing with no paint.
TEST(ContentWiringTest, AFingertipOnResetDuringTheCountUpLeavesTheLevelFinished) {
    LoadedScene t("Level1");
    ASSERT_TRUE(t.loaded);
    LevelManager* level = LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    FingertipHand finger(t.session.World(), *PlayerVR::Instance(), ControllerHand::Right);
    const HoverButton& reset = *level->resetLevelBtn;
    // Set by hand so that the reset has a changed amount to put right.
    level->paintingCapacity = 30;

    // Before the finish, the same touch resets the level.
    ASSERT_TRUE(finger.Press(reset));
    t.session.World().StepSeconds(0.6);
    // Proves that this finger at this button really causes a reset. Without it, the failed press
    // further down could just as well come from a finger that misses.
    ASSERT_FLOAT_EQ(level->paintingCapacity, LevelManager::currentLevel->initialPaintingCapacity) << "the touch presses";

    level->ToggleStart();
    t.session.World().Step();
    level->FinishLevel();
    // One second into the count-up, the moment at which a touch on RESET could do harm.
    t.session.World().StepSeconds(1.0);
    EXPECT_FALSE(finger.Press(reset)) << "hidden behind the panel";
    // Another full count on top of the second already spent takes the level past the end of the
    // draining, so the paint is checked at its final value.
    t.session.World().StepSeconds(LevelFinishPanel::COUNT_SECONDS);
    EXPECT_TRUE(level->levelCompleted);
    EXPECT_FLOAT_EQ(level->paintingCapacity, 0);
    EXPECT_TRUE(level->finishPanel->Owner().ActiveInHierarchy());
}

// Each LevelScene test runs once for every name here. A new level scene gets these checks only
// when it is added to the list, and Freemode has to meet the same demands as the numbered levels.
INSTANTIATE_TEST_SUITE_P(Levels, LevelScene, ::testing::Values("Level0", "Level1", "Level2", "Freemode"));

// The rig's controller hands vanish and come back, and their collision switch follows. (How the hands
// switch their solid colliders by shape is tested on its own.)
TEST(ContentWiringTest, HandsSwitchedOffVanishAndTheirCollisionIsOff) {
    LoadedScene t("Level1");
    ASSERT_TRUE(t.loaded);
    PlayerVR* player = PlayerVR::Instance();
    ASSERT_NE(player, nullptr);
    std::vector<HandCollision*> hands;
    std::vector<Renderer*> renderers;
    // The anchors are visited through their addresses, so that both hands go through the same
    // steps without copying the references.
    for (const Ref<Transform>* anchor : {&player->leftHandAnchor, &player->rightHandAnchor}) {
        const auto found = (*anchor)->Owner().GetComponentsInChildren<HandCollision>(true);
        ASSERT_EQ(found.size(), 1u) << "each controller hand model has its collision";
        hands.push_back(found[0]);
        for (Renderer* renderer : (*anchor)->Owner().GetComponentsInChildren<Renderer>(true)) renderers.push_back(renderer);
    }
    // The loops below would pass without checking anything if no renderer had been found under the
    // anchors.
    ASSERT_FALSE(renderers.empty());

    player->SetHandsColliders(false);
    player->SetHandsRenderers(false);
    // A frame runs before the check, so that a component which switches the hands back on in its
    // update would be noticed. Switching them on again is checked at once, with no step in
    // between.
    t.session.World().Step();
    for (HandCollision* hand : hands) EXPECT_FALSE(hand->EnableHandCollision);
    for (Renderer* renderer : renderers) EXPECT_FALSE(renderer->IsEnabled());
    player->SetHandsColliders(true);
    player->SetHandsRenderers(true);
    for (HandCollision* hand : hands) EXPECT_TRUE(hand->EnableHandCollision);
    for (Renderer* renderer : renderers) EXPECT_TRUE(renderer->IsEnabled());
}

// A timed vibration ends on time even when the scene whose bridge started it has been left.
TEST(ContentWiringTest, ATimedVibrationEndsAfterTheSceneThatStartedItIsGone) {
    auto backend = std::make_unique<SimulatedBackend>();
    // The reference is taken before the move. Moving the pointer hands over ownership but leaves
    // the object where it is, so the backend can still be driven after the session has taken it.
    SimulatedBackend& sim = *backend;
    LevelManager::currentLevel.reset();
    LevelSession session(std::move(backend));
    // The controller is added before the scene loads, so it is there to receive the vibration once
    // the bridge starts one.
    sim.AddController(Handedness::Right, "Right Touch");
    ASSERT_TRUE(session.Load("Level1"));
    session.World().Step(2);
    InputBridge* bridge = InputBridge::Instance();
    ASSERT_NE(bridge, nullptr);
    bridge->InputSource = XRInputSource::RuntimeInput;
    // 200 is the frequency and 0.8 the amplitude, in the order in which they are read back; the
    // 1.0 is the duration in seconds that the waits below are measured against.
    bridge->VibrateController(200, 0.8f, 1.0f, ControllerHand::Right);
    EXPECT_EQ(session.Xr().ControllerVibration(Handedness::Right), (Vector2{200, 0.8f}));

    // The waits straddle the one second asked for: 0.3 before the scene change and 0.5 after it
    // make 0.8, so the controller still vibrates, and a further 0.3 makes 1.1, so it must have
    // stopped.
    session.World().StepSeconds(0.3);
    ASSERT_TRUE(session.Load("Level2"));
    session.World().StepSeconds(0.5);
    EXPECT_EQ(session.Xr().ControllerVibration(Handedness::Right), (Vector2{200, 0.8f})) << "not cut short";
    session.World().StepSeconds(0.3);
    EXPECT_EQ(session.Xr().ControllerVibration(Handedness::Right), (Vector2{0, 0}));
}

// The temporary object of a spatial sound ends after its clip even when VRUtils is gone first.
TEST(ContentWiringTest, ASpatialSoundEndsAfterItsClipWhenVRUtilsIsGoneFirst) {
    LoadedScene t("Level1");
    ASSERT_TRUE(t.loaded);
    const std::shared_ptr<AudioClip> clip = LevelManager::Instance()->finishSound;
    ASSERT_NE(clip, nullptr);
    VRUtils* utils = VRUtils::Instance();
    ASSERT_NE(utils, nullptr);
    // The Ref turns false once its object is destroyed, which lets the test ask about the object
    // after its end. A plain pointer would dangle by then.
    const Ref<SceneObject> temp(&utils->PlaySpatialClipAt(clip, {0, 1, 0}, 1)->Owner());
    // Destroyed right after the sound starts, so the ending cannot depend on anything that lives
    // on the VRUtils object.
    Destroy(utils->Owner());
    // Looks once in the middle of the clip and once 0.1 seconds after its end. With a clip of 2
    // seconds the object must be there at 1 and gone at 2.1.
    t.session.World().StepSeconds(clip->Length() * 0.5);
    EXPECT_TRUE(temp) << "plays on";
    t.session.World().StepSeconds(clip->Length() * 0.5 + 0.1);
    EXPECT_FALSE(temp);
}

// A level file changes the kit by path: the rig's start pose, the table's place, a label.
TEST(ContentWiringTest, ALevelFileOverridesTheKitByPath) {
    ContentLibrary library(LevelSession::ContentDir());
    Scene scene("Overridden");
    // The level is given as text and built into a bare scene, with no session and no frames run,
    // so the values read below are those the loader set. The override keys are paths below the
    // prefab's root, the same paths that Find takes.
    auto loaded = library.LoadSceneText(R"({"objects": [{"prefab": "prefabs/LevelKit.json", "overrides": {
        "PlayerRig": {"position": [0, 0, -0.2], "rotation": [0, 10, 0]},
        "Table": {"position": [0.3, 0.78, 0.35]},
        "Table/StartButton/Label": {"components": {"TextLabel": {"text": "GO"}}}}}]})",
                                        "content/scenes/Overridden.json", scene);
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    Transform& kit = scene.RootObjects().front()->GetTransform();
    ASSERT_NE(kit.Find("PlayerRig"), nullptr);
    EXPECT_EQ(kit.Find("PlayerRig")->LocalPosition(), (Vector3{0, 0, -0.2f}));
    // The angle gets a small tolerance, whereas the positions must come through exactly as
    // written.
    EXPECT_NEAR(kit.Find("PlayerRig")->LocalEulerAngles().y, 10, 1e-3);
    EXPECT_EQ(kit.Find("Table")->LocalPosition(), (Vector3{0.3f, 0.78f, 0.35f}));
    EXPECT_EQ(kit.Find("Table/StartButton/Label")->Owner().GetComponent<TextLabel>()->Text(), "GO");
    // This label is not named in the overrides, so it must keep the prefab's text. A change meant
    // for one button's label must not reach its sibling.
    EXPECT_EQ(kit.Find("Table/ResetLevelButton/Label")->Owner().GetComponent<TextLabel>()->Text(), "RESET");
}

// Registered types that no scene or prefab holds, each with why: code makes it on demand, or the
// work that places it in content is still to come.
struct Unheld {
    // Has to match the registered name exactly, because it is compared as text with the names the
    // content scan returns. The reason beside it is for the reader and takes part in no check.
    const char* type;
    const char* why;
};

const Unheld UNHELD[] = {
    {"FixedJoint", "joins a held object to the hand, which comes with grabbing"},
    {"Image", "the menu's level grid and leaderboard board, which come with the main menu"},
    {"MeshCollider", "exact collision for authored meshes; no course needs one yet"},
    {"GrabbableEvents", "the base of grab receivers; content holds the derived ones"},
    {"GrabbableChild", "lends its colliders to another grabbable; no prop is made of parts yet"},
    {"GrabbableHighlight", "shows a halo on a grab candidate; no prop authors its halo yet"},
    {"CameraFollower", "keeps a panel floating before the head; no panel of the shipped scenes follows the head yet"},
    {"PlayerTeleport", "the rig carries its variant that also teleports by finger poses"},
    {"CheckHandTracking", "a diagnosis panel of the runtime's version and active controller; no shipped scene shows it"},
};

// Every registered component type is in some scene or prefab, or the table above says why not,
// and the table names nothing that content now holds.
TEST(ContentWiringTest, NothingRegisteredIsForgotten) {
    const auto unheld = ComponentTypesNoContentHolds(LevelSession::ContentDir());
    ASSERT_TRUE(unheld) << unheld.ErrorMessage();
    // The names are gathered into one string, so that a single failure lists every forgotten type
    // at once.
    std::ostringstream forgotten;
    for (const std::string& type : unheld.Value()) {
        const bool explained = std::any_of(std::begin(UNHELD), std::end(UNHELD),
                                           [&](const Unheld& row) { return type == row.type; });
        if (!explained) forgotten << type << " ";
    }
    EXPECT_EQ(forgotten.str(), "") << "registered for content, yet in no scene or prefab and made by no code";
    // The opposite direction: a row whose type the scan no longer reports is out of date and
    // fails, which keeps the table from excusing a type that later drops out of content again.
    for (const Unheld& row : UNHELD) {
        EXPECT_NE(std::find(unheld.Value().begin(), unheld.Value().end(), row.type), unheld.Value().end())
            << row.type << " is in content now: drop its line";
    }
}

}  // namespace
}  // namespace ballpoint
