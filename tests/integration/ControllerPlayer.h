#pragma once

#include <cstdint>
#include <utility>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "tests/integration/ScriptedHand.h"
#include "tests/integration/ScriptedPlayer.h"

namespace ballpoint {

class SimulatedBackend;

// What the right controller does in one frame: where its fingertip is (in the tracking space,
// which the levels and the menu put at the world origin) and what its trigger, grip and stick read.
struct ControllerFrame {
    Vector3 tip;
    float trigger = 0;
    float grip = 0;
    Vector2 stick;
    // The controller's start (menu) button.
    bool startButton = false;
};

// A person with a headset, for tests: the right controller's hand makes the moves of a
// ScriptedHand, closing on a handle with the grip and drawing with the trigger. Its frames go into
// a simulated backend or a headset runtime's script.
class ControllerPlayer : public ScriptedHand<ControllerFrame> {
public:
    // The index fingertip on the controller hand, in the controller's frame; the hand's grabber
    // takes hold there too. The scripted controllers are not turned.
    static constexpr Vector3 TIP_ON_CONTROLLER{0, 0, 0.05f};
    static constexpr Vector3 REST = SCRIPTED_HAND_REST;
    static constexpr Vector3 LEFT_HAND_AWAY = SCRIPTED_LEFT_HAND_AWAY;

    ControllerPlayer(LevelSession& session, Apply apply)
        : ScriptedHand(session, std::move(apply), REST, &ControllerFrame::grip) {}

    // Connects the scripted headset and controllers to a simulated backend (the left one put away)
    // and gives what puts a frame on its right controller.
    static Apply OnSimulatedBackend(SimulatedBackend& backend);

    void SetTrigger(float value) { _now.trigger = value; }
    void SetGrip(float value) { _now.grip = value; }
    // Draws with the trigger held all the way.
    void SetDrawing(bool drawing) { SetTrigger(drawing ? 1.0f : 0.0f); }
    // The start button down for a moment and up again, as a thumb presses it.
    void PressStartButton();
};

}  // namespace ballpoint
