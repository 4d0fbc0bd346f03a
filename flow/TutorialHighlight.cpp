#include "flow/TutorialHighlight.h"

#include "engine/content/Registration.h"
#include "engine/core/Transform.h"

namespace ballpoint {

namespace {
const ComponentRegistration<TutorialHighlight> REGISTRATION("TutorialHighlight");
}  // namespace

void TutorialHighlight::Describe(Describer<TutorialHighlight>& describer) {
    describer.Field("target", &TutorialHighlight::target).Field("offset", &TutorialHighlight::offset);
}

// Placed at once, so that it never shows a frame where it was authored.
void TutorialHighlight::OnEnabled() { FollowTarget(); }

void TutorialHighlight::OnEveryFrame() { FollowTarget(); }

void TutorialHighlight::FollowTarget() {
    if (const Transform* followed = target.Get()) GetTransform().SetPosition(followed->Position() + offset);
}

}  // namespace ballpoint
