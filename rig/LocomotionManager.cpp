/*
 * Lets the player move either by teleport or by smooth locomotion, switching one off as the other
 * comes on. The choice comes from the settings or the authored default on first activation, and
 * later from the toggle action or a caller. ChangeLocomotion is the full path: it switches both
 * ways of moving, optionally stores the choice and then updates the teleport component.
 * ChangeLocomotionType does only the switching. Both rely on selectedLocomotion as the current
 * state.
 */
#include "rig/LocomotionManager.h"

#include "engine/content/Registration.h"
#include "engine/settings/Settings.h"
#include "engine/xr/InputAction.h"
#include "rig/AuthoredAction.h"
#include "rig/PlayerTeleport.h"
#include "rig/SmoothLocomotion.h"
#include "rig/ZarvPlayerController.h"

namespace ballpoint {

namespace {
const ComponentRegistration<LocomotionManager> REGISTRATION("LocomotionManager");
const EnumRegistration<LocomotionType> TYPE_NAMES("LocomotionType",
                                                  {{"Teleport", LocomotionType::Teleport},
                                                   {"SmoothLocomotion", LocomotionType::SmoothLocomotion},
                                                   {"None", LocomotionType::None}});
}  // namespace

LocomotionManager::LocomotionManager() = default;
LocomotionManager::~LocomotionManager() = default;

// The content name LocomotionToggleAction fills LocomotionToggleActionBinding, from which
// OnCreated makes the action itself.
void LocomotionManager::Describe(Describer<LocomotionManager>& describer) {
    describer.Field("DefaultLocomotion", &LocomotionManager::DefaultLocomotion)
        .Field("LoadLocomotionFromPrefs", &LocomotionManager::LoadLocomotionFromPrefs)
        .Field("LocomotionToggleAction", &LocomotionManager::LocomotionToggleActionBinding)
        .Method("ToggleLocomotionType", &LocomotionManager::ToggleLocomotionType)
        .Method("UpdateTeleportStatus", &LocomotionManager::UpdateTeleportStatus);
}

void LocomotionManager::OnCreated() {
    MakeAuthoredAction(LocomotionToggleAction, "LocomotionToggle", InputActionType::Button,
                       LocomotionToggleActionBinding);
}

void LocomotionManager::OnEnabled() {
    InputAction* action = LocomotionToggleAction.get();
    if (!action) return;
    action->Enable();
    // The callback captures `this`, so the subscription is held in _toggle and dropped in
    // OnDisabled; a disabled manager then no longer reacts to the action.
    _toggle = action->performed.Subscribe([this] { OnLocomotionToggle(); });
}

void LocomotionManager::OnDisabled() {
    if (InputAction* action = LocomotionToggleAction.get()) action->Disable();
    _toggle.Reset();
}

void LocomotionManager::OnFirstActive() {
    player = GetComponent<ZarvPlayerController>();
    teleport = GetComponent<PlayerTeleport>();
    LocomotionType choice = DefaultLocomotion;
    if (LoadLocomotionFromPrefs) {
        // With LoadLocomotionFromPrefs the stored number replaces DefaultLocomotion altogether: 0,
        // also the fallback when nothing is stored, means teleport, and another number means
        // smooth locomotion.
        choice = Settings::GetInt(LOCOMOTION_KEY, 0) != 0 ? LocomotionType::SmoothLocomotion : LocomotionType::Teleport;
    }
    ChangeLocomotion(choice, false);
}

void LocomotionManager::ChangeLocomotion(LocomotionType locomotionType, bool save) {
    // Has to come before UpdateTeleportStatus, which reads the selectedLocomotion set in here.
    ChangeLocomotionType(locomotionType);
    if (save) Settings::SetInt(LOCOMOTION_KEY, locomotionType == LocomotionType::Teleport ? 0 : 1);
    UpdateTeleportStatus();
}

void LocomotionManager::ChangeLocomotionType(LocomotionType loc) {
    // Looked up on demand, so this also works when called before OnFirstActive or when a component
    // was added later. A component that is still missing is skipped.
    if (!smoothLocomotion) smoothLocomotion = GetComponent<SmoothLocomotion>();
    if (!teleport) teleport = GetComponent<PlayerTeleport>();
    selectedLocomotion = loc;
    if (PlayerTeleport* teleporter = teleport.Get()) {
        // LocomotionType::None matches neither test, so it turns off both teleporting and smooth
        // locomotion.
        if (loc == LocomotionType::Teleport) {
            teleporter->EnableTeleportation();
        } else {
            teleporter->DisableTeleportation();
        }
    }
    if (SmoothLocomotion* locomotion = smoothLocomotion.Get()) {
        locomotion->SetEnabled(loc == LocomotionType::SmoothLocomotion);
    }
}

void LocomotionManager::UpdateTeleportStatus() {
    // Switches the teleport component itself on or off, in addition to the
    // Enable/DisableTeleportation calls made in ChangeLocomotionType.
    if (PlayerTeleport* teleporter = teleport.Get()) teleporter->SetEnabled(selectedLocomotion == LocomotionType::Teleport);
}

void LocomotionManager::ToggleLocomotionType() {
    // Smooth locomotion goes to teleport; teleport and None both go to smooth locomotion. The
    // choice is not stored, and the teleport component's enabled state is left to
    // UpdateTeleportStatus.
    ChangeLocomotionType(selectedLocomotion == LocomotionType::SmoothLocomotion ? LocomotionType::Teleport
                                                                                : LocomotionType::SmoothLocomotion);
}

void LocomotionManager::OnLocomotionToggle() {
    // Picks the same next type as ToggleLocomotionType but takes the full path, and stores the
    // choice only if it will be read back at the next start.
    ChangeLocomotion(selectedLocomotion != LocomotionType::SmoothLocomotion ? LocomotionType::SmoothLocomotion
                                                                            : LocomotionType::Teleport,
                     LoadLocomotionFromPrefs);
}

}  // namespace ballpoint
