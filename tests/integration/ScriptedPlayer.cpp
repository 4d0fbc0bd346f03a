/*
 * Sets up the simulated devices that scripted players share: a posed headset with its input
 * subsystem and, on request, two controllers. The device ids handed back are how callers move
 * things afterwards.
 */
#include "tests/integration/ScriptedPlayer.h"

#include "engine/math/Quaternion.h"
#include "engine/xr/SimulatedBackend.h"
#include "engine/xr/XRUsage.h"

namespace ballpoint {

std::uint32_t ConnectScriptedHeadset(SimulatedBackend& backend) {
    const std::uint32_t head = backend.AddHeadset("Oculus Quest", "Oculus");
    backend.Device(head).Set(XRUsage::DevicePosition, SCRIPTED_HEAD_POSITION);
    backend.Device(head).Set(XRUsage::DeviceRotation, Quaternion::Euler(SCRIPTED_HEAD_EULER));
    // As a headset runtime offers one; the rig sets its tracking origin through it at every load.
    backend.AddInputSubsystem("Oculus Input", TrackingOriginModeBit(TrackingOriginMode::Device) |
                                                  TrackingOriginModeBit(TrackingOriginMode::Floor));
    return head;
}

std::uint32_t ConnectScriptedDevices(SimulatedBackend& backend, Vector3 leftAt) {
    ConnectScriptedHeadset(backend);
    const std::uint32_t left = backend.AddController(Handedness::Left, "Oculus Touch Controller - Left", "Oculus");
    backend.Device(left).Set(XRUsage::DevicePosition, leftAt);
    // The right controller gets no pose here, so the caller has to place it through the returned
    // id. The left one's id is not returned, and it stays at `leftAt`.
    return backend.AddController(Handedness::Right, "Oculus Touch Controller - Right", "Oculus");
}

}  // namespace ballpoint
