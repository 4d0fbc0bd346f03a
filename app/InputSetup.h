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
// rig that stands still), else an emulated player standing still at the table.
void AddInputModule(Engine& engine, const LaunchOptions& options, std::unique_ptr<ReplayBackend> replay,
                    std::unique_ptr<OpenXRBackend> headset);
void AddInputModule(Engine& engine, const LaunchOptions& options, std::unique_ptr<ReplayBackend> replay);

// Starts the recording the launch asks for (none when it asks for none). Call it once the start
// scene is loaded: the recording notes that scene and the content as where it starts.
Result<void> StartRequestedRecording(Engine& engine, const LaunchOptions& options);

// The window's keyboard and mouse in the emulator's terms.
DesktopInputState DesktopInputFromWindow(const WindowInput& window);

}  // namespace ballpoint
