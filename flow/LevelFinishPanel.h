#pragma once

#include <cstdint>
#include <vector>

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"

namespace ballpoint {

class HoverButton;
class SceneObject;
class TextLabel;

// The result panel. Show counts the score up (or down, after a restart) over five seconds while
// the paint display drains to empty; only then do its two buttons appear, so no choice can be
// made before the count has finished.
class LevelFinishPanel : public Component {
public:
    static constexpr float COUNT_SECONDS = 5.0f;

    Ref<TextLabel> scoreText;
    // Hidden while the panel is shown (the table's controls and the like).
    std::vector<Ref<SceneObject>> toDisableOnLevelFinish;
    Ref<HoverButton> nextLevelButton;
    Ref<HoverButton> restartButton;
    // The score shown; kept between two finishes in the same scene.
    std::int32_t localScore = 0;
    // The part of the panel that DisableChild hides.
    Ref<SceneObject> child;

    void Show(int finalScore);
    void NextLevel();
    void Restart();
    void Hide();
    void DisableChild();
    void SetScoreText();
    void EnableButtons();
    void DisableButtons();

    static void Describe(Describer<LevelFinishPanel>& describer);

protected:
    void OnCreated() override;

private:
    void SetHiddenObjectsActive(bool active);

    TweenHandle _scoreTween;
    TweenHandle _paintTween;
};

}  // namespace ballpoint
