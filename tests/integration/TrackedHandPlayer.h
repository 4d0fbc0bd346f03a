#pragma once

#include <functional>

#include "engine/math/Vector3.h"

namespace ballpoint {

class HoverButton;
class LevelSession;
class SimulatedBackend;
class Transform;

// What the right tracked hand does in one frame: where its index tip is (in the tracking space,
// which the levels put at the world origin) and how strongly thumb and index pinch (0..1).
struct TrackedHandFrame {
    Vector3 tip;
    float pinch = 0;
};

// A person playing with bare hands, for tests: the headset tracks both hands and no controller is
// held. The right hand moves as ControllerPlayer's does, one frame at a time and looking at the
// scene as it goes; it points with its index tip, pinches thumb and index to draw and to take hold,
// and pushes buttons with the tip. The left hand stays open, away to the side. Every frame goes to
// `apply` before the engine steps.
class TrackedHandPlayer {
public:
    static constexpr int SECOND = 72;
    // The right hand's turn, palm down: pitched towards the table, so that the index tip is the
    // lowest point of the hand and leads when it pushes a button down.
    static constexpr Vector3 HAND_EULER{35, -10, 0};
    static constexpr Vector3 REST{0.3f, 1.0f, 0.1f};
    static constexpr Vector3 LEFT_HAND_AWAY{-0.4f, 1.0f, 0.1f};

    using Apply = std::function<void(const TrackedHandFrame&)>;
    TrackedHandPlayer(LevelSession& session, Apply apply);

    // Connects the scripted headset to a simulated backend with both hands tracked and the tracked
    // hands in use, and gives what puts a frame on the right hand: its skeleton posed for the pinch,
    // placed so that its index tip is at the frame's tip.
    static Apply OnSimulatedBackend(SimulatedBackend& backend);

    int Frames() const { return _frames; }
    const TrackedHandFrame& Now() const { return _now; }

    void Wait(int frames);
    // Steps until `done` or `maxFrames` frames; whether it was done.
    bool WaitUntil(const std::function<bool()>& done, int maxFrames);

    void MoveTipTo(Vector3 world, int frames);
    void NudgeTipTowards(Vector3 world, float metres);
    void SetPinch(float strength) { _now.pinch = strength; }
    // Pinches fully to draw (in the draw mode of the pinch).
    void SetDrawing(bool drawing) { SetPinch(drawing ? 1.0f : 0.0f); }

    // Pushes a button with the index tip, as ControllerPlayer::Press does.
    void Press(const HoverButton& button);
    // Brings the index tip onto `handle` and pinches there, and keeps pinching.
    void Grab(const Transform& handle);
    // Opens the pinch.
    void LetGo();
    void Drag(const Transform& handle, Vector3 by, int frames);

private:
    void Step();

    LevelSession& _session;
    Apply _apply;
    TrackedHandFrame _now;
    int _frames = 0;
};

}  // namespace ballpoint
