/*
 * Walks through the tutorial pages by switching the scene objects that own them on and off.
 * NextStep alone moves currentStep, and on the last page it swaps the next button for a delayed
 * finish button, whose press asks the LevelManager for the next level.
 */
#include "flow/TutorialManager.h"

#include "engine/content/Registration.h"
#include "engine/core/RefActivation.h"
#include "flow/LevelManager.h"
#include "flow/TutorialStep.h"
#include "ui/HoverButton.h"

namespace ballpoint {

namespace {
const ComponentRegistration<TutorialManager> REGISTRATION("TutorialManager");
}  // namespace

void TutorialManager::Describe(Describer<TutorialManager>& describer) {
    describer.Field("tutorialSteps", &TutorialManager::tutorialSteps)
        .Field("nextButton", &TutorialManager::nextButton)
        .Field("finishButton", &TutorialManager::finishButton)
        .Field("currentStep", &TutorialManager::currentStep)
        .Method("StartTutorial", &TutorialManager::StartTutorial)
        .Method("NextStep", &TutorialManager::NextStep)
        .Method("FinishTutorial", &TutorialManager::FinishTutorial);
}

void TutorialManager::OnCreated() {
    SetOwnerActive(finishButton, false);
    if (HoverButton* next = nextButton.Get()) next->onButtonUp.AddListener(*this, &TutorialManager::NextStep);
    if (HoverButton* finish = finishButton.Get()) finish->onButtonUp.AddListener(*this, &TutorialManager::FinishTutorial);
    StartTutorial();
}

void TutorialManager::StartTutorial() { SetStepActive(currentStep, true); }

void TutorialManager::NextStep() {
    if (currentStep + 1 < StepCount()) {
        SetStepActive(currentStep, false);
        ++currentStep;
        SetStepActive(currentStep, true);
    }
    // Tested after the move, so the press that reaches the last page also ends the paging. With 3
    // pages the second press makes currentStep 2, and 2 + 1 == 3. A single page still needs one
    // press to get here.
    if (currentStep + 1 == StepCount()) {
        SetOwnerActive(nextButton, false);
        // A repeated call on the last page restarts the wait instead of leaving two reveals
        // running.
        StopRoutine(_finishReveal);
        _finishReveal = StartRoutine(ShowFinishButton());
    }
}

Routine TutorialManager::ShowFinishButton() {
    co_await WaitSeconds{FINISH_DELAY};
    SetOwnerActive(finishButton, true);
    _finishReveal.Reset();
}

void TutorialManager::FinishTutorial() {
    if (LevelManager* level = LevelManager::Instance()) level->LoadNextLevel();
}

void TutorialManager::SetStepActive(std::int32_t index, bool active) {
    // Lets an empty page list or an out-of-range authored currentStep pass without touching the
    // vector.
    if (index < 0 || index >= StepCount()) return;
    SetOwnerActive(tutorialSteps[static_cast<std::size_t>(index)], active);
}

}  // namespace ballpoint
