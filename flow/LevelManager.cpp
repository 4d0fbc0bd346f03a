/*
 * Runs one level: it holds the paint left and the started and completed flags, and keeps ball,
 * labels, sliders and paint box in step with them. OnCreated takes the level data first, then
 * fills the labels and connects sliders and buttons. Starting, stopping, resetting and finishing
 * work through the ball's kinematic state: a kinematic ball is held, any other is left to physics.
 * FinishLevel records the result, and scene changes go through LeaveTowards, which fades out and
 * loads after a delay.
 */
#include "flow/LevelManager.h"

#include <cmath>

#include "drawing/DrawAndGrabManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/Registration.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneQuery.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/settings/Settings.h"
#include "flow/Ball.h"
#include "flow/DecimalText.h"
#include "flow/LevelData.h"
#include "flow/LevelDataHolder.h"
#include "flow/LevelFinishPanel.h"
#include "flow/SceneExit.h"
#include "interaction/Slider.h"
#include "interaction/VRUtils.h"
#include "platform/OculusAchievements.h"
#include "platform/OculusLeaderboards.h"
#include "platform/OculusPlatform.h"
#include "props/BlockedThingsManager.h"
#include "props/CrackingCube.h"
#include "ui/HoverButton.h"

namespace ballpoint {

namespace {

const ComponentRegistration<LevelManager> REGISTRATION("LevelManager");

constexpr float LOAD_DELAY = 1.0f;
// The paint box filling disappears at and below half a percent of the initial paint.
constexpr float PAINT_VISIBLE_ABOVE = 0.005f;
constexpr const char* FREE_MODE_SCENE = "Freemode";
constexpr const char* MENU_SCENE = "Menu";

// A label that is not set is skipped, so a scene may do without it.
void SetLabel(const Ref<TextLabel>& label, std::string text) {
    if (TextLabel* found = label.Get()) found->SetText(std::move(text));
}

RigidBody* BodyOf(const Ref<SceneObject>& ball) {
    SceneObject* object = ball.Get();
    return object ? object->GetComponent<RigidBody>() : nullptr;
}

void SetKinematic(const Ref<SceneObject>& ball, bool kinematic) {
    if (RigidBody* body = BodyOf(ball)) body->SetKinematic(kinematic);
}

void SetItemsEnabled(const Ref<BlockedThingsManager>& blockedThings, bool enabled) {
    if (BlockedThingsManager* manager = blockedThings.Get()) manager->SetItems(enabled);
}

}  // namespace

void LevelManager::Describe(Describer<LevelManager>& describer) {
    describer.Field("ball", &LevelManager::ball)
        .Field("drawManager", &LevelManager::drawManager)
        .Field("blockedThings", &LevelManager::blockedThings)
        .Field("drawSizeSlider", &LevelManager::drawSizeSlider)
        .Field("ballSpeedSlider", &LevelManager::ballSpeedSlider)
        .Field("drawSizeText", &LevelManager::drawSizeText)
        .Field("ballSpeedText", &LevelManager::ballSpeedText)
        .Field("paintingCapacityText", &LevelManager::paintingCapacityText)
        .Field("paintParent", &LevelManager::paintParent)
        .Field("paint", &LevelManager::paint)
        .Field("finishPanel", &LevelManager::finishPanel)
        .Field("resetLevelBtn", &LevelManager::resetLevelBtn)
        .Field("resetBallBtn", &LevelManager::resetBallBtn)
        .Field("startLevelBtn", &LevelManager::startLevelBtn)
        .Field("levelStartText", &LevelManager::levelStartText)
        .Field("levelText", &LevelManager::levelText)
        .Field("finishSound", &LevelManager::finishSound)
        .Method("ToggleStart", &LevelManager::ToggleStart)
        .Method("StopLevel", &LevelManager::StopLevel)
        .Method("ResetBall", &LevelManager::ResetBall)
        .Method("ResetLevel", &LevelManager::ResetLevel)
        .Method("RestoreCrackingCubes", &LevelManager::RestoreCrackingCubes)
        .Method("OnBallDrop", &LevelManager::OnBallDrop)
        .Method("FinishLevel", &LevelManager::FinishLevel)
        .Method("UpdatePaintingText", &LevelManager::UpdatePaintingText)
        .Method("UpdatePaintBoxMaterial", &LevelManager::UpdatePaintBoxMaterial)
        .Method("OnSliderDrawWidthChange", &LevelManager::OnSliderDrawWidthChange)
        .Method("OnSliderBallSpeedChange", &LevelManager::OnSliderBallSpeedChange)
        .Method("LoadMenu", &LevelManager::LoadMenu)
        .Method("Reload", &LevelManager::Reload)
        .Method("LoadNextLevel", &LevelManager::LoadNextLevel);
}

void LevelManager::OnCreated() {
    _duplicate = SingleInstance<LevelManager>::ClaimAtCreation(*this, RULE);
    if (_duplicate) return;

    // A level is always taken from the scene actually loaded; the free-mode data chosen by the
    // menu stays.
    if (!currentLevel || currentLevel->sceneName != FREE_MODE_SCENE) {
        // Without a catalogue the previous currentLevel stays, which may be null; later methods
        // therefore test it before use.
        if (LevelDataHolder* catalogue = LevelDataHolder::Instance()) currentLevel = catalogue->GetCurrentLevel();
    }
    if (currentLevel) {
        SetLabel(levelText, "Level " + std::to_string(currentLevel->level));
        // Has to precede UpdatePaintingText below, which shows this amount.
        paintingCapacity = currentLevel->initialPaintingCapacity;
    }

    if (Slider* slider = drawSizeSlider.Get()) slider->onSliderChange.AddListener(*this, &LevelManager::OnSliderDrawWidthChange);
    if (Slider* slider = ballSpeedSlider.Get()) slider->onSliderChange.AddListener(*this, &LevelManager::OnSliderBallSpeedChange);

    UpdatePaintingText();
    UpdateLevelStartText();
    UpdateDrawSizeText();
    UpdateBallSpeedText();

    // These buttons act when pressed, while those of the finish panel act when released.
    auto wire = [this](const Ref<HoverButton>& button, void (LevelManager::*handler)()) {
        if (HoverButton* found = button.Get()) found->onButtonDown.AddListener(*this, handler);
    };
    wire(resetBallBtn, &LevelManager::ResetBall);
    wire(resetLevelBtn, &LevelManager::ResetLevel);
    wire(startLevelBtn, &LevelManager::ToggleStart);
}

void LevelManager::OnFirstActive() {
    if (!_duplicate) UpdatePaintBoxMaterial();
}

Ball* LevelManager::GetBall() const {
    SceneObject* object = ball.Get();
    return object ? object->GetComponent<Ball>() : nullptr;
}

void LevelManager::UpdatePaintingText() {
    SetLabel(paintingCapacityText, TwoDecimals(paintingCapacity));
    if (!currentLevel) return;
    // With 250 units left of 1000 the fraction is 0.25 and the filling stands at a quarter of its
    // height; with 4 left it is 0.004 and the filling is hidden. Only y is scaled, so the width
    // and depth stay.
    const float fraction = paintingCapacity / currentLevel->initialPaintingCapacity;
    if (Transform* parent = paintParent.Get()) {
        const Vector3 scale = parent->LocalScale();
        parent->SetLocalScale(Vector3{scale.x, fraction, scale.z});
    }
    if (SceneObject* filling = paint.Get()) filling->SetActive(fraction > PAINT_VISIBLE_ABOVE);
}

void LevelManager::UpdatePaintBoxMaterial() {
    SceneObject* filling = paint.Get();
    MeshRenderer* renderer = filling ? filling->GetComponent<MeshRenderer>() : nullptr;
    // The colour comes from the drawing manager's class, not from this level's drawManager, so it
    // works even when that reference is empty.
    if (renderer) renderer->GetMaterial().SetColor("_MainColor", DrawAndGrabManager::currentColor);
}

void LevelManager::UpdateLevelStartText() { SetLabel(levelStartText, levelStarted ? "STOP" : "START"); }

void LevelManager::UpdateDrawSizeText() {
    // Metres are shown as centimetres: a width of 0.015 reads "1.5".
    if (DrawAndGrabManager* drawing = drawManager.Get()) SetLabel(drawSizeText, SevenDigits(drawing->lineWidth * 100));
}

void LevelManager::UpdateBallSpeedText() {
    // Shown times ten, the same factor that ComputeScore applies, so the label is the score's
    // multiplier: 0.5 reads "5".
    if (Ball* found = GetBall()) SetLabel(ballSpeedText, SevenDigits(found->ballSpeed * 10));
}

void LevelManager::OnSliderDrawWidthChange(float percentage) {
    DrawAndGrabManager* drawing = drawManager.Get();
    if (!drawing || !currentLevel) return;
    // The percentage is taken of the maximum, not of the span between the bounds. With bounds 0.01
    // and 0.05, 50 gives 0.025, while 10 gives 0.005 and is raised to 0.01.
    drawing->lineWidth = Mathf::Clamp(percentage / 100 * currentLevel->maxDrawWidth, currentLevel->minDrawWidth,
                                      currentLevel->maxDrawWidth);
    UpdateDrawSizeText();
}

void LevelManager::OnSliderBallSpeedChange(float percentage) {
    Ball* found = GetBall();
    if (!found || !currentLevel) return;
    // Same rule as for the draw width. The new factor counts from the next joystick change on and,
    // if still set at the finish, in the score.
    found->ballSpeed = Mathf::Clamp(percentage / 100 * currentLevel->maxBallSpeed, currentLevel->minBallSpeed,
                                    currentLevel->maxBallSpeed);
    UpdateBallSpeedText();
}

// Leaves the ball kinematic, so the caller decides whether to let it go: ResetBall does,
// ResetLevel does not. Without level data the ball is stopped but not moved.
void LevelManager::PutBallAtStart() {
    SceneObject* object = ball.Get();
    if (!object) return;
    if (RigidBody* body = object->GetComponent<RigidBody>()) {
        body->SetKinematic(true);
        // Both velocities are cleared so that the ball does not carry its old motion into the next
        // run.
        body->SetVelocity(Vector3::Zero());
        body->SetAngularVelocity(Vector3::Zero());
    }
    if (currentLevel) {
        object->GetTransform().SetLocalPosition(currentLevel->startingBallPosition);
        object->GetTransform().SetLocalEulerAngles(currentLevel->startingBallEuler);
    }
}

void LevelManager::ResetBall() {
    PutBallAtStart();
    // Releases the ball whatever levelStarted says, which is why ToggleStart and StopLevel make it
    // kinematic again right after calling ResetBall.
    SetKinematic(ball, false);
}

void LevelManager::ToggleStart() {
    levelStarted = !levelStarted;
    // Stopping puts the ball back and holds it; starting only releases it from where it is. The
    // blocked things are enabled between runs and disabled during one.
    if (!levelStarted) {
        ResetBall();
        SetKinematic(ball, true);
        SetItemsEnabled(blockedThings, true);
    } else {
        SetKinematic(ball, false);
        SetItemsEnabled(blockedThings, false);
    }
    UpdateLevelStartText();
}

// Ends in the same stopped state however often it is called, whereas ToggleStart flips the state
// each time.
void LevelManager::StopLevel() {
    levelStarted = false;
    ResetBall();
    SetKinematic(ball, true);
    SetItemsEnabled(blockedThings, true);
    UpdateLevelStartText();
}

void LevelManager::ResetLevel() {
    // Not ResetBall, because the ball has to stay held until the level is started again.
    PutBallAtStart();
    levelStarted = false;
    levelCompleted = false;
    // Refilled before UpdatePaintingText, so that the label and the box show the full amount.
    if (currentLevel) paintingCapacity = currentLevel->initialPaintingCapacity;
    SetItemsEnabled(blockedThings, true);
    RestoreCrackingCubes();
    UpdatePaintingText();
    UpdateLevelStartText();
    DrawAndGrabManager* drawing = drawManager.Get();
    // The drawn segments are the root's children; the root itself is kept for further drawing.
    if (Transform* root = drawing ? drawing->Root() : nullptr) {
        // Destroy is deferred to the end of the frame, so the child list stays as it is here.
        for (const auto& segment : root->Owner().Children()) Destroy(*segment);
    }
}

void LevelManager::RestoreCrackingCubes() {
    for (CrackingCube* cube : FindAll<CrackingCube>()) cube->RestoreCube();
}

// A lost ball costs neither paint nor drawing, and levelStarted keeps its value; ResetLevel is the
// full restart.
void LevelManager::OnBallDrop() {
    RestoreCrackingCubes();
    ResetBall();
}

// Paint below 1 counts as 1, so an empty box still scores. At speed 0.5, no paint gives 1 × 5 = 5,
// and 12.5 units give 62.5, cut to 62.
int LevelManager::ComputeScore(float paintLeft, float ballSpeed) {
    const float score = Mathf::Max(paintLeft, 1.0f) * (ballSpeed * 10);
    return static_cast<int>(std::floor(score));
}

void LevelManager::FinishLevel() {
    // Held first, so that the ball cannot roll on while the result is shown.
    SetKinematic(ball, true);
    if (SceneObject* object = ball.Get(); object && finishSound) {
        if (VRUtils* utils = VRUtils::Instance()) {
            utils->PlaySpatialClipAt(finishSound, object->GetTransform().Position(), 1, 1, 0);
        }
    }
    levelStarted = false;
    levelCompleted = true;
    if (!currentLevel) return;
    // LevelDataHolder::IsCompleted looks for exactly this value under the scene name.
    Settings::SetInt(currentLevel->sceneName, 1);

    const Ball* found = GetBall();
    // Must be computed before Show, whose tween drains paintingCapacity. Without a Ball component
    // the speed is 0 and so is the score.
    const int finalScore = ComputeScore(paintingCapacity, found ? found->ballSpeed : 0);
    if (LevelFinishPanel* panel = finishPanel.Get()) panel->Show(finalScore);
    onLevelFinished.Raise(finalScore);

    OculusPlatform* platform = OculusPlatform::Instance();
    // The platform is optional: progress, panel and event are already dealt with above, so a level
    // can finish without it.
    if (!platform) return;
    if (currentLevel->hasAchievement) {
        if (OculusAchievements* achievements = platform->achievements.Get()) {
            achievements->UnlockAchievement(currentLevel->sceneName);
        }
    }
    if (currentLevel->hasLeaderboard) {
        if (OculusLeaderboards* leaderboards = platform->leaderboards.Get()) {
            leaderboards->SubmitScore(currentLevel->sceneName, finalScore);
        }
    }
}

void LevelManager::LoadMenu() { LeaveTowards(MENU_SCENE); }

void LevelManager::Reload() { LeaveTowards(Engine::Current().Scenes().ActiveSceneName()); }

void LevelManager::LoadNextLevel() {
    LevelDataHolder* catalogue = LevelDataHolder::Instance();
    if (!catalogue || !currentLevel) return;
    const int next = currentLevel->level + 1;
    // Entry index and level number agree, so with 10 entries level 9 leads to 10 and nothing is
    // loaded.
    if (next >= static_cast<int>(catalogue->allLevelData.size())) return;
    currentLevel = catalogue->GetLevelData(next);
    LeaveTowards(currentLevel->sceneName);
}

bool LevelManager::IsFreeMode() {
    const LevelDataHolder* catalogue = LevelDataHolder::Instance();
    // The test of currentLevel keeps two null pointers from comparing equal and passing for free
    // mode.
    return catalogue && currentLevel && currentLevel == catalogue->freeModeData;
}

void LevelManager::LeaveTowards(std::string sceneName) {
    FadeOutBeforeSceneChange();
    // A newer request replaces a pending one, and the delay starts afresh, so just one scene load
    // follows.
    if (loadLevelRoutine) {
        StopRoutine(loadLevelRoutine);
        loadLevelRoutine.Reset();
    }
    loadLevelRoutine = StartRoutine(LoadLevelRoutine(std::move(sceneName)));
}

// The name is taken by value because the routine outlives its caller's string: the copy is kept
// across the wait, where a reference would dangle.
Routine LevelManager::LoadLevelRoutine(std::string sceneName) {
    co_await WaitSeconds{LOAD_DELAY};
    Engine::Current().Scenes().Load(sceneName);
    loadLevelRoutine.Reset();
}

}  // namespace ballpoint
