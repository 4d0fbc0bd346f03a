/*
 * Decides when the finger poses start and end a teleport. While HandTrackingSystem reports tracked
 * hands, the key-down pose opens a grace period that keeps the aim alive, and the key-up pose ends
 * it; otherwise both questions go to the base teleport. The two halves share teleportActive and
 * graceRoutine for aiming and lastTeleport for the pause between teleports.
 */
#include "handtracking/PlayerTeleportHandTracking.h"

#include "engine/content/Registration.h"
#include "engine/core/Time.h"
#include "handtracking/FingersPose.h"
#include "handtracking/HandTrackingSystem.h"

namespace ballpoint {

namespace {

const ComponentRegistration<PlayerTeleportHandTracking> REGISTRATION("PlayerTeleportHandTracking");

bool HandsTracked() {
    const HandTrackingSystem* system = HandTrackingSystem::Instance();
    return system && system->IsHandTracking;
}

}  // namespace

void PlayerTeleportHandTracking::Describe(Describer<PlayerTeleportHandTracking>& describer) {
    describer.Base<PlayerTeleport>()
        .Field("teleportEnabled", &PlayerTeleportHandTracking::teleportEnabled)
        .Field("timeBetweenPoses", &PlayerTeleportHandTracking::timeBetweenPoses)
        .Field("teleportPoseKeyDown", &PlayerTeleportHandTracking::teleportPoseKeyDown)
        .Field("teleportPoseKeyUp", &PlayerTeleportHandTracking::teleportPoseKeyUp);
}

bool PlayerTeleportHandTracking::Shows(const std::shared_ptr<FingersPose>& pose) const {
    const HandTrackingSystem* system = HandTrackingSystem::Instance();
    return system && system->CheckPose(pose.get());
}

// With timeBetweenPoses at 1, a pose shown at 10.0 and dropped at 10.2 still answers true until
// the period ends at 11.0, because teleportActive stands in for the pose.
bool PlayerTeleportHandTracking::KeyDownForTeleport() {
    if (!teleportEnabled) return false;
    if (!HandsTracked()) return PlayerTeleport::KeyDownForTeleport();
    if (!Shows(teleportPoseKeyDown) && !teleportActive) return false;
    // A routine stopped from outside (its object switched off) counts as none.
    if (!graceRoutine.IsRunning()) graceRoutine = StartRoutine(GracePeriod());
    return true;
}

Routine PlayerTeleportHandTracking::GracePeriod() {
    teleportActive = true;
    co_await WaitSeconds{timeBetweenPoses};
    // If the pose is still shown, teleportActive stays true and the next KeyDownForTeleport starts
    // a new period.
    if (!Shows(teleportPoseKeyDown)) {
        DisableTeleportation();
        teleportActive = false;
    }
    graceRoutine.Reset();
}

bool PlayerTeleportHandTracking::KeyUpFromTeleport() {
    if (!teleportEnabled) return false;
    if (!HandsTracked()) return PlayerTeleport::KeyUpFromTeleport();
    // A teleport at 5.0 blocks the pose up to and including 6.0.
    if (Time::GameTime() <= lastTeleport + TIME_BETWEEN_TELEPORTS) return false;
    if (!Shows(teleportPoseKeyUp)) return false;
    lastTeleport = Time::GameTime();
    return true;
}

}  // namespace ballpoint
