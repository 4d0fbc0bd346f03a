#pragma once

#include "app/CommandLine.h"
#include "engine/core/Result.h"

namespace ballpoint {

class Engine;

// Adds rendering and sound as the launch asks: offscreen for a screenshot, nothing to see or hear
// when headless, else a window and the sound device. A window or sound device that cannot be had
// is said in the log and the game goes on without it.
Result<void> AddPresentationModules(Engine& engine, const LaunchOptions& options);

// Writes the screenshots the launch asked for after this frame (`lastFrame`: the run is over).
Result<void> SaveRequestedScreenshots(Engine& engine, const LaunchOptions& options, bool lastFrame);

}  // namespace ballpoint
