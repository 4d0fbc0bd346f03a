#pragma once

#include <memory>
#include <string>

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SingleInstance.h"

namespace ballpoint {

class AudioClip;
class Ball;
class BlockedThingsManager;
class DrawAndGrabManager;
class HoverButton;
class LevelData;
class LevelFinishPanel;
class SceneObject;
class Slider;
class TextLabel;
class Transform;

// The controller of a level scene (and of free mode): the paint left and its display, the two
// table sliders, START/STOP, ball and level resets, the finish and its score, and the moves to
// other scenes. One per scene; a duplicate destroys its whole scene object.
class LevelManager : public Component {
public:
    static constexpr InstanceRule RULE = InstanceRule::PerScene(true);
    static LevelManager* Instance() { return SingleInstance<LevelManager>::Get(RULE); }

    // The level being played. Static so that it survives the scene load that starts the level;
    // set by the menu and LoadNextLevel, re-derived from the loaded scene at creation.
    static inline std::shared_ptr<LevelData> currentLevel;
    // Raised by FinishLevel with the final score, for whoever reports results (the executable).
    static inline Event<LevelManager, int> onLevelFinished;

    // Authored references.
    Ref<SceneObject> ball;  // carries a rigid body, a collider and a Ball
    std::shared_ptr<AudioClip> finishSound;
    Ref<DrawAndGrabManager> drawManager;
    Ref<BlockedThingsManager> blockedThings;
    Ref<Slider> drawSizeSlider;
    Ref<Slider> ballSpeedSlider;
    Ref<TextLabel> drawSizeText;
    Ref<TextLabel> ballSpeedText;
    Ref<TextLabel> paintingCapacityText;
    Ref<Transform> paintParent;  // scaled vertically by the fraction of paint left
    Ref<SceneObject> paint;      // the visible filling; its material's "_MainColor" is the paint colour
    Ref<LevelFinishPanel> finishPanel;
    Ref<HoverButton> resetLevelBtn;  // each of the three buttons is optional
    Ref<HoverButton> resetBallBtn;
    Ref<HoverButton> startLevelBtn;
    Ref<TextLabel> levelStartText;
    Ref<TextLabel> levelText;

    // The ball is running (after START, before STOP, finish, reset or pause).
    bool levelStarted = false;
    // Finished and not reset since.
    bool levelCompleted = false;
    // Paint left, in paint units; drawing never takes it below 0, refunds may raise it above the
    // initial amount.
    float paintingCapacity = 0;
    // The pending scene load; empty when none is pending.
    RoutineHandle loadLevelRoutine;

    // The Ball component of `ball`; null without one.
    Ball* GetBall() const;

    // Paint number and paint box from paintingCapacity.
    void UpdatePaintingText();
    // Paint box colour from the current paint colour.
    void UpdatePaintBoxMaterial();
    void UpdateLevelStartText();
    void UpdateDrawSizeText();
    void UpdateBallSpeedText();

    // Slider handlers; the percentage scales the maximum and is clamped to the level's bounds.
    void OnSliderDrawWidthChange(float percentage);
    void OnSliderBallSpeedChange(float percentage);

    void ToggleStart();
    // Leaves the running state (the pause panel opens); levelCompleted is kept.
    void StopLevel();
    // Puts the ball at its start, zeroed, and leaves it free to move.
    void ResetBall();
    // Back to drawing: ball at start and kinematic, full paint, no drawn segments.
    void ResetLevel();
    void RestoreCrackingCubes();
    void OnBallDrop();
    // Stores the completion, scores, opens the result panel, reports to the online services.
    void FinishLevel();
    // floor(max(paint, 1) × speed × 10) in single precision.
    static int ComputeScore(float paintLeft, float ballSpeed);

    // Leaving the scene: fade the view and the music, then load 1 s later; a newer request
    // replaces a pending one.
    void LoadMenu();
    void Reload();
    // Nothing at all on the last catalogue entry.
    void LoadNextLevel();
    // currentLevel is the catalogue's very freeModeData object.
    static bool IsFreeMode();

    // Waits 1 s of game time, loads the scene replacing the current ones, clears loadLevelRoutine.
    Routine LoadLevelRoutine(std::string sceneName);

    static void Describe(Describer<LevelManager>& describer);

protected:
    void OnCreated() override;
    void OnFirstActive() override;

private:
    void LeaveTowards(std::string sceneName);
    void PutBallAtStart();

    bool _duplicate = false;
};

}  // namespace ballpoint
