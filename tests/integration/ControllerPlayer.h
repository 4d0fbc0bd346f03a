#pragma once

#include <cstdint>
#include <functional>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace ballpoint {

class HoverButton;
class LevelSession;
class SimulatedBackend;
class Transform;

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

// A person with a headset, for tests: the right hand moves the way a hand moves, one frame at a
// time, and looks at the scene as it goes (where the button is, where the knob went), so a layout
// change of the content needs no new numbers here. Every frame goes to `apply` before the engine
// steps: into a simulated backend or a headset runtime's script.
class ControllerPlayer {
public:
    static constexpr int SECOND = 72;
    // The index fingertip on the controller hand, in the controller's frame; the hand's grabber
    // takes hold there too. The scripted controllers are not turned.
    static constexpr Vector3 TIP_ON_CONTROLLER{0, 0, 0.05f};
    // Where the right hand waits, and the left hand all along.
    static constexpr Vector3 REST{0.3f, 1.0f, 0.1f};
    static constexpr Vector3 LEFT_HAND_AWAY{-0.4f, 1.0f, 0.1f};

    using Apply = std::function<void(const ControllerFrame&)>;
    ControllerPlayer(LevelSession& session, Apply apply);

    // Connects the scripted headset and controllers to a simulated backend (the left one put away)
    // and gives what puts a frame on its right controller.
    static Apply OnSimulatedBackend(SimulatedBackend& backend);

    int Frames() const { return _frames; }
    const ControllerFrame& Now() const { return _now; }

    void Wait(int frames);
    // Steps until `done` or `maxFrames` frames; whether it was done.
    bool WaitUntil(const std::function<bool()>& done, int maxFrames);

    // Glides the fingertip to `world` over `frames` frames (trigger and grip as they are).
    void MoveTipTo(Vector3 world, int frames);
    // One frame's step of the fingertip towards `world`, at most `metres` long.
    void NudgeTipTowards(Vector3 world, float metres);
    void SetTrigger(float value) { _now.trigger = value; }
    void SetGrip(float value) { _now.grip = value; }
    // The start button down for a moment and up again, as a thumb presses it.
    void PressStartButton();
    // Draws with the trigger held all the way.
    void SetDrawing(bool drawing) { SetTrigger(drawing ? 1.0f : 0.0f); }

    // Pushes a button as a finger does: to a hand's breadth off its face, straight in along its
    // travel until the cap is all the way down, a moment there, and back out.
    void Press(const HoverButton& button);
    // Brings the fingertip onto `handle`, closes the hand, moves it by `by` over `frames` frames,
    // and opens the hand there.
    void Drag(const Transform& handle, Vector3 by, int frames);
    // Closes the hand on `handle` and keeps it closed: the caller moves it and lets go.
    void Grab(const Transform& handle);
    void LetGo();

private:
    void Step();

    LevelSession& _session;
    Apply _apply;
    ControllerFrame _now;
    int _frames = 0;
};

}  // namespace ballpoint
