#pragma once

#include <utility>

#include "engine/math/Vector3.h"
#include "tests/integration/ScriptedHand.h"
#include "tests/integration/ScriptedPlayer.h"

namespace ballpoint {

class SimulatedBackend;

// What the right tracked hand does in one frame: where its index tip is (in the tracking space,
// which the levels put at the world origin) and how strongly thumb and index pinch (0..1).
struct TrackedHandFrame {
    Vector3 tip;
    float pinch = 0;
};

// A person playing with bare hands, for tests: the headset tracks both hands and no controller is
// held. The right hand makes the moves of a ScriptedHand: it points with its index tip, pinches
// thumb and index to draw and to take hold, and pushes buttons with the tip. The left hand stays
// open, away to the side.
class TrackedHandPlayer : public ScriptedHand<TrackedHandFrame> {
public:
    // The right hand's turn, palm down: pitched towards the table, so that the index tip is the
    // lowest point of the hand and leads when it pushes a button down.
    static constexpr Vector3 HAND_EULER{35, -10, 0};
    static constexpr Vector3 REST = SCRIPTED_HAND_REST;
    static constexpr Vector3 LEFT_HAND_AWAY = SCRIPTED_LEFT_HAND_AWAY;

    TrackedHandPlayer(LevelSession& session, Apply apply)
        : ScriptedHand(session, std::move(apply), REST, &TrackedHandFrame::pinch) {}

    // Connects the scripted headset to a simulated backend with both hands tracked and the tracked
    // hands in use, and gives what puts a frame on the right hand: its skeleton posed for the pinch,
    // placed so that its index tip is at the frame's tip.
    static Apply OnSimulatedBackend(SimulatedBackend& backend);

    void SetPinch(float strength) { _now.pinch = strength; }
    // Pinches fully to draw (in the draw mode of the pinch).
    void SetDrawing(bool drawing) { SetPinch(drawing ? 1.0f : 0.0f); }
};

}  // namespace ballpoint
