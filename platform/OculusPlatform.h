#pragma once

#include <string>
#include <vector>

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"

namespace ballpoint {

class OculusAchievements;
class OculusLeaderboards;

// Opens the game's connection to the platform services once per run and is the one place the
// game reaches the achievement and leaderboard wrappers. Lives on an object of the first scene
// and survives scene loads; a second copy destroys its own scene object at creation.
//
// Initialisation is asynchronous and its answers are not waited for: Initialized is true from
// the frame of creation, and requests made before the services are ready simply fail.
class OculusPlatform final : public Component {
public:
    static void Describe(Describer<OculusPlatform>& describer);

    static constexpr InstanceRule RULE = InstanceRule::PersistentMarkedAtCreation();
    // The single instance; when empty, the one found in the loaded scenes (none is created).
    static OculusPlatform* Instance() { return SingleInstance<OculusPlatform>::Get(RULE); }

    // True once initialisation has been started; never cleared in a run.
    static bool Initialized() { return _initialized; }
    // The logged-in user's numeric id in decimal, once the services told it.
    static inline std::string userID;
    // Friends' ids; nothing fills it.
    static inline std::vector<std::string> userFriends;

    // Editor-set: the wrappers beside this component.
    Ref<OculusAchievements> achievements;
    Ref<OculusLeaderboards> leaderboards;
    // Switches the services client's own log lines on.
    bool debugMode = true;
    // When true, something else starts the services; this component does not initialise them.
    bool standaloneMode = false;
    // Replaced at initialisation by the identifier the project configures for mobile builds.
    std::string appID;

    // Called once at creation.
    void Initialize();

    // Tests only: the static state of a run starts over.
    static void ResetRunState();

protected:
    void OnCreated() override;

private:
    static inline bool _initialized = false;
};

}  // namespace ballpoint
