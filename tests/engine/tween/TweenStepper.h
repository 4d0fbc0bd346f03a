#pragma once

#include <gtest/gtest.h>

#include "engine/tween/TweenManager.h"

namespace ballpoint {

// A manager driven in fixed steps of game time, scaled and unscaled alike unless told otherwise.
class TweenStepper : public testing::Test {
protected:
    static constexpr float STEP = 0.1f;

    void Step(int count = 1, float deltaTime = STEP) {
        for (int i = 0; i < count; ++i) manager.Advance(deltaTime, deltaTime);
    }

    TweenManager manager;
};

}  // namespace ballpoint
