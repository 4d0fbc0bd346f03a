#pragma once

#include "engine/content/Describer.h"
#include "engine/core/Component.h"

namespace ballpoint {

// A fixed eraser: a trigger volume that erases every drawn piece entering it (drawn inside it, or
// carried into it), giving its paint back. Unlike the rubber it also erases while the ball runs.
class StaticRubber : public Component {
public:
    static void Describe(Describer<StaticRubber>& describer);

protected:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace ballpoint
