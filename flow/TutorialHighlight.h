#pragma once

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace ballpoint {

class Transform;

// A marker that a tutorial page switches on to point at one of the table's controls. While active
// it stays at the control's world position plus offset, so it keeps pointing at the control when
// the player moves the table; its own rotation is left as authored.
class TutorialHighlight : public Component {
public:
    Ref<Transform> target;
    // In world axes.
    Vector3 offset{0, 0.05f, 0};

    static void Describe(Describer<TutorialHighlight>& describer);

protected:
    void OnEnabled() override;
    void OnEveryFrame() override;

private:
    void FollowTarget();
};

}  // namespace ballpoint
