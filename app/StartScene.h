#pragma once

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/core/Result.h"

namespace ballpoint {

class ReplayBackend;

// The scene a launch starts in: the one --scene names, else the one the replay was recorded in,
// else the boot scene (the first of the build list). A name the build list does not hold is an
// error that lists the scene names.
Result<std::string> ChooseStartScene(const LaunchOptions& options, const ReplayBackend* replay,
                                     const std::vector<std::string>& buildList);

}  // namespace ballpoint
