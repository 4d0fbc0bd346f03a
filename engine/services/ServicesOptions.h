#pragma once

#include <filesystem>
#include <string>

#include "engine/services/ServicesFailureMode.h"

namespace ballpoint {

// How the built-in services backend runs. Delays are seconds of unscaled time: a paused game
// still hears from the services.
struct ServicesOptions {
    // Where services.db lives; empty keeps everything in memory (tests).
    std::filesystem::path dataFolder;
    // Every answer comes this long after its request, at the earliest.
    double answerDelay = 0.2;
    // Answers in the slow failure mode.
    double slowDelay = 8.0;
    // How long an unreachable service takes to fail each request.
    double unreachableDelay = 5.0;
    ServicesFailureMode failureMode = ServicesFailureMode::None;
    // The display name of the local user when the database creates one; empty takes $USER, and
    // "Player" without it.
    std::string localUserName;
};

}  // namespace ballpoint
