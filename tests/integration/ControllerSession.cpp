/*
 * Starts a scripted controller session from clean static state and clears the platform's again at
 * the end.
 */
#include "tests/integration/ControllerSession.h"

#include <utility>

#include "flow/LevelManager.h"
#include "platform/OculusPlatform.h"

namespace ballpoint {

// The backend reference is bound before the pointer is moved away, which relies on the members'
// declaration order.
ControllerSession::ControllerSession(const std::string& scene, std::unique_ptr<SimulatedBackend> owned)
    : backend(*owned), session(std::move(owned)), player(session, ControllerPlayer::OnSimulatedBackend(backend)) {
    LevelManager::currentLevel.reset();
    OculusPlatform::ResetRunState();
    loaded = session.Load(scene);
    if (loaded) player.Wait(ControllerPlayer::SECOND);
}

ControllerSession::~ControllerSession() { OculusPlatform::ResetRunState(); }

}  // namespace ballpoint
