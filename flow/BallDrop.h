#pragma once

#include "engine/core/Component.h"

namespace ballpoint {

// A drop zone below or around the course: a ball that hits it has been lost, so the cracked cubes
// come back and the ball returns to its start. Anything else is ignored.
class BallDrop : public Component {
protected:
    void OnCollisionStart(const Collision& collision) override;
};

}  // namespace ballpoint
