#pragma once

#include <cstdint>

#include "engine/core/Event.h"

namespace ballpoint {

class GameState;

// What every scene load announces. It lives apart from GameState (flow/), which classifies the
// scenes and alone raises the announcement, so that the rig, the hands and the audio can hear it
// without reaching into game flow.
struct SceneAnnouncement {
    enum class State : std::int32_t { Menu = 0, Level = 1, Freemode = 2, Paused = 3 };

    // Raised after every scene load with the new state.
    static inline Event<GameState, State> onSceneLoaded;
};

}  // namespace ballpoint
