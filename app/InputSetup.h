#pragma once

#include <memory>

#include "app/CommandLine.h"
#include "engine/core/Result.h"

namespace ballpoint {

class Engine;
class OpenXRBackend;
class ReplayBackend;
struct DesktopInputState;
struct WindowInput;

// Opens the replay the launch asks for (none when it asks for none).
Result<std::unique_ptr<ReplayBackend>> OpenRequestedReplay(const LaunchOptions& options);

// The frame time a launch runs at: the replay's own when it has one, else --fixed-dt, else none
// (the real clock).
std::optional<float> LaunchFrameTime(const LaunchOptions& options, const ReplayBackend* replay);

// Adds the XR module: the replay when there is one, else the headset when there is one, else the
// desktop emulator driven by the window when there is a window (and --xr does not ask for the
// simulated rig), else a simulated rig that stands still. Starts recording when asked.
Result<void> AddInputModule(Engine& engine, const LaunchOptions& options, std::unique_ptr<ReplayBackend> replay,
                            std::unique_ptr<OpenXRBackend> headset = nullptr);

// The window's keyboard and mouse in the emulator's terms.
DesktopInputState DesktopInputFromWindow(const WindowInput& window);

}  // namespace ballpoint
