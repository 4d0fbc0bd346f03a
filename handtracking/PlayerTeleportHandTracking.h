#pragma once

#include <memory>

#include "engine/content/Describer.h"
#include "engine/core/Routine.h"
#include "rig/PlayerTeleport.h"

namespace ballpoint {

class FingersPose;

// The rig's teleport played with finger poses while the hands are tracked: showing the key-down
// pose starts aiming, which then lasts at least timeBetweenPoses and goes on period by period while
// the pose is still shown at the end of each; showing the key-up pose (not within a second of the
// previous pose teleport) teleports to a valid target or hides the arc. With controllers it is the
// base teleport's controller input. teleportEnabled switches both off; it is distinct from the
// base's teleportationEnabled, which a grace period that ends without the pose turns off.
//
// In place of the base teleport on the rig's root; the hand-tracking system (found on demand)
// measures the fingers earlier in the frame.
class PlayerTeleportHandTracking final : public PlayerTeleport {
public:
    static void Describe(Describer<PlayerTeleportHandTracking>& describer);

    static constexpr float TIME_BETWEEN_TELEPORTS = 1.0f;

    bool teleportEnabled = false;
    float timeBetweenPoses = 1.0f;
    std::shared_ptr<FingersPose> teleportPoseKeyDown;
    std::shared_ptr<FingersPose> teleportPoseKeyUp;
    bool teleportActive = false;
    RoutineHandle graceRoutine;
    float lastTeleport = 0;

    bool KeyDownForTeleport() override;
    bool KeyUpFromTeleport() override;

private:
    Routine GracePeriod();
    bool Shows(const std::shared_ptr<FingersPose>& pose) const;
};

}  // namespace ballpoint
