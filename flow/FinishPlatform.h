#pragma once

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace ballpoint {

class Collider;

// The finish platform. A ball that touches it starts one finish check; half a second later the
// level finishes if the ball's bounds still overlap the finish area (touching counts). A ball that
// bounced out by then must touch the platform again.
class FinishPlatform : public Component {
public:
    static constexpr float CHECK_DELAY = 0.5f;

    // The finish area; only its world-space axis-aligned bounds are used.
    Ref<Collider> finishTrigger;
    // The pending finish check; empty when none is pending.
    RoutineHandle finishLevelRoutine;

    static void Describe(Describer<FinishPlatform>& describer);

protected:
    void OnCollisionStart(const Collision& collision) override;

private:
    Routine FinishLevel();
};

}  // namespace ballpoint
