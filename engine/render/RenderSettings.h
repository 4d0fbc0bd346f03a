#pragma once

#include <string>

#include "engine/render/RenderBackend.h"
#include "engine/render/SceneLighting.h"

namespace ballpoint {

// How the render module is set up. Offscreen and window frames are width x height pixels (a
// window's then follow the window's size).
struct RenderSettings {
    RenderBackendKind backend = RenderBackendKind::Null;
    int width = 1280;
    int height = 720;
    std::string windowTitle = "Ballpoint";
    bool vsync = true;
    int msaaSamples = 0;  // 0 or 1: no multisampling
    SceneLighting lighting;
};

}  // namespace ballpoint
