#pragma once

#include "engine/core/Event.h"

namespace ballpoint {

class Engine;

// Prints what a run does, one line each, on standard output: every scene load ("scene: Level1") and
// every finished level's score ("score: 211"), so a headless run can be followed and checked.
class RunReport {
public:
    explicit RunReport(Engine& engine);

private:
    Subscription _sceneLoaded;
    Subscription _levelFinished;
};

}  // namespace ballpoint
