#pragma once

#include <functional>
#include <utility>

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "tests/integration/ControlGeometry.h"
#include "tests/integration/LevelSession.h"

namespace ballpoint {

class HoverButton;

// The moves a scripted right hand makes the same way whatever it is, one frame at a time, looking
// at the scene as it goes (where the button is, where the knob went), so a layout change of the
// content needs no new numbers in the scripts. Every frame goes to `apply` before the engine
// steps. `Frame` holds where the fingertip is (`tip`, in the tracking space, which the levels and
// the menu put at the world origin); `closing` names what closes the hand on a handle: a
// controller's grip, a tracked hand's pinch.
template <class Frame>
class ScriptedHand {
public:
    static constexpr int SECOND = 72;
    using Apply = std::function<void(const Frame&)>;

    const Frame& Now() const { return _now; }
    // Where the fingertip is, as DesktopPlayer tells it too.
    Vector3 Fingertip() const { return _now.tip; }

    void Wait(int frames) {
        for (int i = 0; i < frames; ++i) Step();
    }
    // Steps until `done` or `maxFrames` frames; whether it was done.
    bool WaitUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    // Glides the fingertip to `world` over `frames` frames, doing what it does all the way.
    void MoveTipTo(Vector3 world, int frames) {
        const Vector3 from = _now.tip;
        for (int i = 1; i <= frames; ++i) {
            _now.tip = Vector3::Lerp(from, world, static_cast<float>(i) / static_cast<float>(frames));
            Step();
        }
    }
    // One frame's step of the fingertip towards `world`, at most `metres` long.
    void NudgeTipTowards(Vector3 world, float metres) {
        _now.tip = Vector3::MoveTowards(_now.tip, world, metres);
        Step();
    }

    // Pushes a button as a finger does: to a hand's breadth off its face, straight in along its
    // travel until the cap is all the way down, a moment there, and back out.
    void Press(const HoverButton& button) {
        const ButtonPushLine line = ButtonPushLine::Of(button);
        MoveTipTo(line.off, APPROACH_FRAMES);
        MoveTipTo(line.down, PUSH_FRAMES);
        Wait(HOLD_DOWN_FRAMES);
        MoveTipTo(line.off, PUSH_FRAMES);
    }
    // Brings the fingertip onto `handle` and closes the hand there, and keeps it closed: the
    // caller moves it and lets go.
    void Grab(const Transform& handle) {
        MoveTipTo(handle.Position(), APPROACH_FRAMES);
        for (int i = 1; i <= CLOSING_FRAMES; ++i) {
            _now.*_closing = static_cast<float>(i) / CLOSING_FRAMES;
            Step();
        }
    }
    void LetGo() {
        for (int i = CLOSING_FRAMES - 1; i >= 0; --i) {
            _now.*_closing = static_cast<float>(i) / CLOSING_FRAMES;
            Step();
        }
    }
    // Grab, a move by `by` over `frames` frames, and let go there.
    void Drag(const Transform& handle, Vector3 by, int frames) {
        Grab(handle);
        MoveTipTo(_now.tip + by, frames);
        LetGo();
    }

protected:
    ScriptedHand(LevelSession& session, Apply apply, Vector3 rest, float Frame::*closing)
        : _session(session), _apply(std::move(apply)), _closing(closing) {
        _now.tip = rest;
    }

    Frame _now;

private:
    // A finger slows down near a button: the last stretch in and the way out take this many frames.
    static constexpr int APPROACH_FRAMES = 40;
    static constexpr int PUSH_FRAMES = 15;
    static constexpr int HOLD_DOWN_FRAMES = 20;
    static constexpr int CLOSING_FRAMES = 6;

    void Step() {
        _apply(_now);
        _session.World().Step();
    }

    LevelSession& _session;
    Apply _apply;
    float Frame::*_closing;
};

}  // namespace ballpoint
