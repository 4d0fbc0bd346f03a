#pragma once

#include <memory>

#include "engine/core/Engine.h"
#include "engine/xr/SimulatedBackend.h"
#include "engine/xr/XRModule.h"

namespace ballpoint {

// An XR module with a simulated backend, added to a running engine (a TestWorld's).
struct SimulatedXR {
    explicit SimulatedXR(Engine& engine)
        : module(engine.AddModule(std::make_unique<XRModule>(std::make_unique<SimulatedBackend>()))),
          backend(*module.BackendAs<SimulatedBackend>()) {}

    XRModule& module;
    SimulatedBackend& backend;
};

}  // namespace ballpoint
