/*
 * Registers LevelButton and adds its label, renderer and level to the fields described by
 * HoverButton through Base; pressing and its events stay entirely in the base class.
 */
#include "ui/LevelButton.h"

#include "engine/content/Registration.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "flow/LevelData.h"

namespace ballpoint {

namespace {
const ComponentRegistration<LevelButton> REGISTRATION("LevelButton");
}  // namespace

void LevelButton::Describe(Describer<LevelButton>& describer) {
    describer.Base<HoverButton>()
        .Field("levelText", &LevelButton::levelText)
        .Field("buttonRenderer", &LevelButton::buttonRenderer)
        .Field("levelData", &LevelButton::levelData);
}

}  // namespace ballpoint
