#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "ui/HoverButton.h"

namespace ballpoint {

class LevelData;
class MeshRenderer;
class TextLabel;

// A button of the menu's level grid: a hover button that also carries the level it stands for and
// the label and renderer that show it. The menu fills and reads these; the button adds no
// behaviour of its own.
class LevelButton : public HoverButton {
public:
    Ref<TextLabel> levelText;
    Ref<MeshRenderer> buttonRenderer;
    std::shared_ptr<LevelData> levelData;

    static void Describe(Describer<LevelButton>& describer);
};

}  // namespace ballpoint
