#pragma once

#include <memory>
#include <string>

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "rig/LocomotionType.h"

namespace ballpoint {

class InputAction;
class PlayerTeleport;
class SmoothLocomotion;
class ZarvPlayerController;

// Chooses between teleporting and smooth locomotion (None switches both off), on the rig's root
// beside both. With LoadLocomotionFromPrefs the choice is read from the settings store at start and
// the toggle action stores what it chooses, under LOCOMOTION_KEY: 0 teleport, 1 anything else.
class LocomotionManager : public Component {
public:
    static void Describe(Describer<LocomotionManager>& describer);

    static constexpr const char* LOCOMOTION_KEY = "LocomotionSelection";

    LocomotionManager();
    ~LocomotionManager() override;

    LocomotionType DefaultLocomotion = LocomotionType::Teleport;
    bool LoadLocomotionFromPrefs = false;
    // Optional; authored as a binding path (a button).
    std::string LocomotionToggleActionBinding;
    std::unique_ptr<InputAction> LocomotionToggleAction;

    Ref<ZarvPlayerController> player;
    Ref<PlayerTeleport> teleport;
    Ref<SmoothLocomotion> smoothLocomotion;

    LocomotionType SelectedLocomotion() const { return selectedLocomotion; }

    void ChangeLocomotion(LocomotionType locomotionType, bool save);
    // Switches teleporting and smooth locomotion; stores nothing and leaves the teleport's own
    // switch as it was.
    void ChangeLocomotionType(LocomotionType loc);
    void ToggleLocomotionType();
    // The teleport component on exactly when the choice is Teleport.
    void UpdateTeleportStatus();
    void OnLocomotionToggle();

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFirstActive() override;

private:
    LocomotionType selectedLocomotion = LocomotionType::Teleport;
    Subscription _toggle;
};

}  // namespace ballpoint
