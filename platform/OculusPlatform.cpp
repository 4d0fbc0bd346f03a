/*
 * Claims the single-instance slot at creation and, for the copy that keeps it, starts the platform
 * services and asks who is logged in. The user's id arrives later through a callback into static
 * state, which ResetRunState clears together with the slot.
 */
#include "platform/OculusPlatform.h"

#include "engine/content/Registration.h"
#include "platform/OculusAchievements.h"
#include "platform/OculusLeaderboards.h"

#include "engine/services/ServicesModule.h"

namespace ballpoint {

namespace {
const ComponentRegistration<OculusPlatform> REGISTRATION("OculusPlatform");
}  // namespace

void OculusPlatform::Describe(Describer<OculusPlatform>& describer) {
    describer.Field("achievements", &OculusPlatform::achievements)
        .Field("leaderboards", &OculusPlatform::leaderboards)
        .Field("debugMode", &OculusPlatform::debugMode)
        .Field("standaloneMode", &OculusPlatform::standaloneMode);
}

void OculusPlatform::OnCreated() {
    if (SingleInstance<OculusPlatform>::ClaimAtCreation(*this, RULE)) return;
    Initialize();
}

void OculusPlatform::Initialize() {
    // Without a services module there is nothing to reach; the game plays on all the same.
    ServicesModule* services = Engine::FindModule<ServicesModule>();
    if (services && debugMode) services->SetLogging(true);
    // Read before the services are initialised, because they are started with this identifier.
    if (services) appID = services->MobileApplicationId();
    if (services && !standaloneMode) services->Initialize(appID);
    if (services) {
        // The callback captures nothing and writes a static, so a late answer does not need this
        // component to exist still. An error leaves userID as it was.
        services->GetLoggedInUser([](const ServicesAnswer<ServicesUser>& answer) {
            if (!answer.IsError()) userID = std::to_string(answer.Value().id);
        });
    }
    _initialized = true;
}

void OculusPlatform::ResetRunState() {
    _initialized = false;
    userID.clear();
    userFriends.clear();
    SingleInstance<OculusPlatform>::Forget();
}

}  // namespace ballpoint
