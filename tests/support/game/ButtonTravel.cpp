/*
 * Turns a button's start and end positions into world points through its moving part's parent, or
 * its own transform when part or parent is missing.
 */
#include "tests/support/game/ButtonTravel.h"

#include "engine/core/Transform.h"
#include "ui/HoverButton.h"

namespace ballpoint {

ButtonTravel ButtonTravel::Of(const HoverButton& button) {
    const Transform* part = button.movingPart.Get();
    const Transform* parent = part ? part->Parent() : nullptr;
    const Transform& space = parent ? *parent : button.GetTransform();
    return {space.TransformPoint(button.startPosition), space.TransformPoint(button.endPosition)};
}

}  // namespace ballpoint
