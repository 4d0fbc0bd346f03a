/*
 * Turns the engine's scene-loaded event into a menu, free-mode or level announcement while the
 * component is enabled.
 */
#include "flow/GameState.h"

#include "engine/content/Registration.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace ballpoint {

namespace {
// Every scene carries a copy; the persistent rule discards the later ones.
const ComponentRegistration<GameState> REGISTRATION("GameState");
}  // namespace

GameState::State GameState::Classify(std::string_view sceneName) {
    if (sceneName == "Menu") return State::Menu;
    if (sceneName == "Freemode") return State::Freemode;
    return State::Level;
}

void GameState::OnCreated() { _duplicate = SingleInstance<GameState>::ClaimAtCreation(*this, RULE); }

void GameState::OnEnabled() {
    // A duplicate must not subscribe, or one load would be announced twice.
    if (_duplicate) return;
    _sceneLoadedSubscription =
        Engine::Current().Scenes().SceneLoaded().Subscribe([this](const Scene& scene) { OnSceneLoaded(scene); });
}

// The subscribed lambda holds a bare this pointer, so the subscription has to end here.
void GameState::OnDisabled() { _sceneLoadedSubscription.Reset(); }

void GameState::OnSceneLoaded(const Scene& scene) {
    // Stored before the event is raised, so that listeners reading currentState see the new value.
    currentState = Classify(scene.Name());
    OnSceneLoadedFinish(currentState);
}

void GameState::OnSceneLoadedFinish(State state) { onSceneLoaded.Raise(state); }

}  // namespace ballpoint
