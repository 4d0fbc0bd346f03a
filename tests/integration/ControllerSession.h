#pragma once

#include <memory>
#include <string>

#include "engine/xr/SimulatedBackend.h"
#include "tests/integration/ControllerPlayer.h"
#include "tests/integration/LevelSession.h"

namespace ballpoint {

// A scene as the executable loads it, played by a scripted right controller on a simulated
// backend, a second after it loaded; the current level and the platform's run state start afresh.
class ControllerSession {
public:
    explicit ControllerSession(const std::string& scene)
        : ControllerSession(scene, std::make_unique<SimulatedBackend>()) {}
    ~ControllerSession();
    ControllerSession(const ControllerSession&) = delete;
    ControllerSession& operator=(const ControllerSession&) = delete;

    // Owned by the session.
    SimulatedBackend& backend;
    LevelSession session;
    ControllerPlayer player;
    // Whether the scene loaded.
    bool loaded = false;

private:
    ControllerSession(const std::string& scene, std::unique_ptr<SimulatedBackend> owned);
};

}  // namespace ballpoint
