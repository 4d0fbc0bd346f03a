#pragma once

#include <memory>
#include <utility>

#include "engine/xr/DesktopEmulatorBackend.h"
#include "tests/integration/LevelSession.h"

namespace ballpoint {

// A game at the desktop as the window plays it: input from the desktop emulator, whose view goes
// back to each scene's start view when the scene loads.
class DesktopSession {
public:
    DesktopSession() : DesktopSession(std::make_unique<DesktopEmulatorBackend>()) {}

    // Owned by the session.
    DesktopEmulatorBackend& emulator;
    LevelSession session;

private:
    explicit DesktopSession(std::unique_ptr<DesktopEmulatorBackend> backend)
        : emulator(*backend), session(std::move(backend)) {
        emulator.ResetViewOnSceneLoads(session.World().GetEngine().Scenes());
    }
};

}  // namespace ballpoint
