#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "input/InputAxis.h"
#include "rig/RotationMechanic.h"

namespace ballpoint {

class InputAction;

// Turns its object (the rig's root) about the vertical axis with the right thumbstick: in steps of
// SnapRotationAmount, one per flick past 0.1, or smoothly at SmoothTurnSpeed degrees per second at
// full deflection.
class PlayerRotation : public Component {
public:
    static void Describe(Describer<PlayerRotation>& describer);

    static constexpr float SNAP_INPUT_THRESHOLD = 0.1f;
    static constexpr float RECENT_SNAP_SECONDS = 0.1f;

    // Raised around every snap turn (smooth turns raise nothing); held objects turn with the player.
    static Event<PlayerRotation> OnBeforeRotate;
    static Event<PlayerRotation> OnAfterRotate;

    PlayerRotation();
    ~PlayerRotation() override;

    bool AllowInput = true;
    std::vector<InputAxis> inputAxis{InputAxis::RightThumbStickAxis};
    // Optional; authored as a binding path.
    std::string RotateActionBinding;
    std::unique_ptr<InputAction> RotateAction;
    RotationMechanic RotationType = RotationMechanic::Snap;
    float SnapRotationAmount = 45;
    float SmoothTurnSpeed = 40;
    float SmoothTurnMinInput = 0.1f;
    float recentSnapTurnTime = 0;
    float rotationAmount = 0;
    float xAxis = 0;
    float previousXInput = 0;

    // The horizontal input; of several, the greatest by signed value (not by size).
    virtual float GetAxisInput();
    // +amount when xInput crosses 0.1 upwards against last frame's input, -amount when it crosses
    // -0.1 downwards; so the stick must come back inside (-0.1, 0.1) before turning the same way again.
    virtual void DoSnapRotation(float xInput);
    virtual bool RecentlySnapTurned();
    virtual void DoSmoothRotation(float xInput);

protected:
    void OnCreated() override;
    void OnEveryFrame() override;

private:
    void TurnBy(float degrees);
};

}  // namespace ballpoint
