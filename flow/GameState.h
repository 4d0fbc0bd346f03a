#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"
#include "state/SceneAnnouncement.h"

namespace ballpoint {

class Scene;

// Classifies every loaded scene as menu, level or free mode and announces it. Persistent single
// instance; the pause panel sets Paused while it is open.
class GameState : public Component {
public:
    using State = SceneAnnouncement::State;

    static constexpr InstanceRule RULE = InstanceRule::Persistent();
    static GameState* Instance() { return SingleInstance<GameState>::Get(RULE); }

    // "Menu" is Menu, "Freemode" is Freemode, any other name (boot, tutorial, levels) is Level.
    static State Classify(std::string_view sceneName);

    // Raised after every scene load with the new state.
    static inline Event<GameState, State>& onSceneLoaded = SceneAnnouncement::onSceneLoaded;

    // Announces a state as if a scene of that kind had just loaded.
    void OnSceneLoadedFinish(State state);

    State currentState = State::Menu;

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void OnSceneLoaded(const Scene& scene);

    bool _duplicate = false;
    Subscription _sceneLoadedSubscription;
};

}  // namespace ballpoint
