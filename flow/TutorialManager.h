#pragma once

#include <cstdint>
#include <vector>

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace ballpoint {

class HoverButton;
class TutorialStep;

// The tutorial's pages, one shown at a time and only ever forwards. nextButton shows the next page;
// once the last page is up it goes away and finishButton appears FINISH_DELAY seconds later, leading
// on to the level after the tutorial. The pages' objects are authored inactive; the first is shown
// at creation. Missing pages or buttons are skipped.
class TutorialManager : public Component {
public:
    // Long enough that the last page is read before the way out appears.
    static constexpr float FINISH_DELAY = 15.0f;

    std::vector<Ref<TutorialStep>> tutorialSteps;
    Ref<HoverButton> nextButton;
    Ref<HoverButton> finishButton;
    // Index of the page shown.
    std::int32_t currentStep = 0;

    void StartTutorial();
    void NextStep();
    void FinishTutorial();
    // Waits FINISH_DELAY seconds of game time, then shows finishButton.
    Routine ShowFinishButton();

    static void Describe(Describer<TutorialManager>& describer);

protected:
    void OnCreated() override;

private:
    void SetStepActive(std::int32_t index, bool active);
    int StepCount() const { return static_cast<int>(tutorialSteps.size()); }

    RoutineHandle _finishReveal;
};

}  // namespace ballpoint
