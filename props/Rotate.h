#pragma once

#include "engine/content/Describer.h"
#include "engine/core/Component.h"

namespace ballpoint {

// Keeps its object turning about its own downward axis (the negative of its local up), speed
// degrees per second of game time: seen from above its up side, anticlockwise for a positive speed.
class Rotate : public Component {
public:
    static void Describe(Describer<Rotate>& describer);

    float speed = 10;

protected:
    void OnEveryFrame() override;
};

}  // namespace ballpoint
