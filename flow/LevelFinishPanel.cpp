/*
 * Presents the result of a level with two tweens of equal length: one moves localScore to the
 * final score and rewrites the label, the other drains the level manager's paint and its display.
 * Completion of the paint tween brings up the buttons, which lead to NextLevel or Restart. Show
 * hides the listed objects, and Restart and Hide bring them back as they close the panel.
 */
#include "flow/LevelFinishPanel.h"

#include <string>

#include "engine/content/Registration.h"
#include "engine/core/RefActivation.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/Tweens.h"
#include "flow/LevelManager.h"
#include "ui/HoverButton.h"

namespace ballpoint {

namespace {
const ComponentRegistration<LevelFinishPanel> REGISTRATION("LevelFinishPanel");
}  // namespace

void LevelFinishPanel::Describe(Describer<LevelFinishPanel>& describer) {
    describer.Field("scoreText", &LevelFinishPanel::scoreText)
        .Field("toDisableOnLevelFinish", &LevelFinishPanel::toDisableOnLevelFinish)
        .Field("nextLevelButton", &LevelFinishPanel::nextLevelButton)
        .Field("restartButton", &LevelFinishPanel::restartButton)
        .Field("child", &LevelFinishPanel::child)
        .Method("Show", &LevelFinishPanel::Show)
        .Method("NextLevel", &LevelFinishPanel::NextLevel)
        .Method("Restart", &LevelFinishPanel::Restart)
        .Method("Hide", &LevelFinishPanel::Hide)
        .Method("DisableChild", &LevelFinishPanel::DisableChild)
        .Method("SetScoreText", &LevelFinishPanel::SetScoreText)
        .Method("EnableButtons", &LevelFinishPanel::EnableButtons)
        .Method("DisableButtons", &LevelFinishPanel::DisableButtons);
}

void LevelFinishPanel::OnCreated() {
    if (HoverButton* restart = restartButton.Get()) restart->onButtonUp.AddListener(*this, &LevelFinishPanel::Restart);
    if (HoverButton* next = nextLevelButton.Get()) next->onButtonUp.AddListener(*this, &LevelFinishPanel::NextLevel);
    DisableButtons();
}

void LevelFinishPanel::Show(int finalScore) {
    SetHiddenObjectsActive(false);
    Owner().SetActive(true);

    // The tweens run on after Show returns and may outlast the panel, so their lambdas capture a
    // Ref and test it on each call.
    const Ref<LevelFinishPanel> self(this);
    // Counting starts from the score already shown: after a finish with 120, a new result of 80
    // counts from 120 down to 80.
    _scoreTween = Tweens::To([self] { return self ? self->localScore : 0; },
                             [self](int value) {
                                 if (!self) return;
                                 self->localScore = value;
                                 self->SetScoreText();
                             },
                             finalScore, COUNT_SECONDS)
                      .SetTarget([self] { return static_cast<bool>(self); });

    const Ref<LevelManager> level(LevelManager::Instance());
    // Without a level manager the score still counts, but there is no paint tween and so no call
    // to EnableButtons.
    if (!level) return;
    // This drains the level's real paint amount, not a copy for display; ResetLevel fills it
    // again.
    _paintTween = Tweens::To([level] { return level ? level->paintingCapacity : 0.0f; },
                             [level](float value) {
                                 if (level) level->paintingCapacity = value;
                             },
                             0.0f, COUNT_SECONDS)
                      .OnUpdate([level] {
                          if (level) level->UpdatePaintingText();
                      })
                      .OnComplete([self] {
                          if (self) self->EnableButtons();
                      })
                      .SetTarget([self, level] { return self && level; });
}

void LevelFinishPanel::SetScoreText() {
    if (TextLabel* label = scoreText.Get()) label->SetText("Score: " + std::to_string(localScore));
}

void LevelFinishPanel::EnableButtons() {
    SetOwnerActive(nextLevelButton, true);
    SetOwnerActive(restartButton, true);
}

void LevelFinishPanel::DisableButtons() {
    SetOwnerActive(nextLevelButton, false);
    SetOwnerActive(restartButton, false);
}

// The panel stays as it is, also after the last level, where LoadNextLevel returns without
// loading.
void LevelFinishPanel::NextLevel() {
    if (LevelManager* level = LevelManager::Instance()) level->LoadNextLevel();
}

void LevelFinishPanel::Restart() {
    SetHiddenObjectsActive(true);
    if (LevelManager* level = LevelManager::Instance()) level->ResetLevel();
    Owner().SetActive(false);
}

// Unlike Restart, this leaves the ball, the paint and the level's flags alone.
void LevelFinishPanel::Hide() {
    SetHiddenObjectsActive(true);
    Owner().SetActive(false);
}

// The owner stays active and the objects hidden by Show stay hidden; only the child goes.
void LevelFinishPanel::DisableChild() {
    SetActive(child, false);
}

void LevelFinishPanel::SetHiddenObjectsActive(bool active) {
    SetActive(toDisableOnLevelFinish, active);
}

}  // namespace ballpoint
