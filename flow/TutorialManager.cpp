#include "flow/TutorialManager.h"

#include "engine/content/Registration.h"
#include "flow/LevelManager.h"
#include "flow/TutorialStep.h"
#include "ui/HoverButton.h"

namespace ballpoint {

namespace {
const ComponentRegistration<TutorialManager> REGISTRATION("TutorialManager");

void SetButtonActive(const Ref<HoverButton>& button, bool active) {
    if (HoverButton* found = button.Get()) found->Owner().SetActive(active);
}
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
    SetButtonActive(finishButton, false);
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
    if (currentStep + 1 == StepCount()) {
        SetButtonActive(nextButton, false);
        if (_finishReveal) StopRoutine(_finishReveal);
        _finishReveal = StartRoutine(ShowFinishButton());
    }
}

Routine TutorialManager::ShowFinishButton() {
    co_await WaitSeconds{FINISH_DELAY};
    SetButtonActive(finishButton, true);
    _finishReveal.Reset();
}

void TutorialManager::FinishTutorial() {
    if (LevelManager* level = LevelManager::Instance()) level->LoadNextLevel();
}

void TutorialManager::SetStepActive(std::int32_t index, bool active) {
    if (index < 0 || index >= StepCount()) return;
    if (TutorialStep* step = tutorialSteps[static_cast<std::size_t>(index)].Get()) step->Owner().SetActive(active);
}

}  // namespace ballpoint
