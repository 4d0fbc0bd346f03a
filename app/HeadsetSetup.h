#pragma once

#include <memory>

#include "app/CommandLine.h"
#include "engine/core/Result.h"

namespace ballpoint {

class Engine;
class OpenXRBackend;
class XRModule;

// The headset the launch asks for, on the render module's GL context (headless without one):
// with --xr openxr one must answer, or the launch fails with the reason; with auto (and no
// --headless or --replay) one is taken when a runtime answers, else there is none (null).
Result<std::unique_ptr<OpenXRBackend>> OpenRequestedHeadset(Engine& engine, const LaunchOptions& options);

// Lets the headset pace the engine's clock and gives the renderer its eyes.
void ConnectHeadset(Engine& engine, XRModule& module, OpenXRBackend& headset);

}  // namespace ballpoint
