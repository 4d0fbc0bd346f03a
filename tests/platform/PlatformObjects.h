#pragma once

#include "engine/core/SceneObject.h"
#include "platform/OculusAchievements.h"
#include "platform/OculusLeaderboards.h"
#include "platform/OculusPlatform.h"

namespace ballpoint {

struct PlatformSetup {
    bool standaloneMode = false;
    bool debugMode = true;
};

// The platform-services holder as a scene would author it: the two wrappers beside OculusPlatform,
// its fields set before it is created.
inline OculusPlatform& SpawnPlatform(PlatformSetup setup = {}, const char* name = "OculusPlatform") {
    SceneObject& object = SceneObject::Create(name);
    object.SetActive(false);
    auto& platform = object.AddComponent<OculusPlatform>();
    platform.achievements = &object.AddComponent<OculusAchievements>();
    platform.leaderboards = &object.AddComponent<OculusLeaderboards>();
    platform.standaloneMode = setup.standaloneMode;
    platform.debugMode = setup.debugMode;
    object.SetActive(true);
    return platform;
}

}  // namespace ballpoint
