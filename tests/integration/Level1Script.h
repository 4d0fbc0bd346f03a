#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "tests/integration/ScriptedPlayer.h"

namespace ballpoint {

class SimulatedBackend;

// The solution of Level1 as controller input, frame by frame at 72 frames a second: three
// parallel strokes over the gap with the right trigger, the fingertip on START, two pushes of the
// right thumbstick, a wait through the result count, the fingertip on NEXT. Positions are those of
// the fingertip; the controller is put where its tip lands there. From boot, it first waits for
// the logo to bring up the menu and presses the menu's LEVEL 1 button.
class Level1Script {
public:
    // The index fingertip's offset on the right controller hand of the rig prefab.
    static constexpr float TIP_OFFSET_Z = 0.05f;
    // Where the three strokes run (world x) and from/to where along the gap.
    static constexpr float STROKE_XS[3] = {-0.02f, 0.0f, 0.02f};

    enum class Start { InLevel1, AtBoot };
    explicit Level1Script(Start start = Start::InLevel1);

    int FrameCount() const { return _path.Count(); }
    // Sets the backend's state for that frame; frame 0 also connects the headset and controllers.
    void Apply(SimulatedBackend& backend, int frame);

    // First frame in which the fingertip is on START, and on NEXT; the frame when the result count
    // is over.
    int StartPressFrame() const { return _startPress; }
    int NextPressFrame() const { return _nextPress; }
    int CountedFrame() const { return _counted; }

    // Where the left controller waits.
    static constexpr Vector3 LEFT_HAND_AWAY{-0.4f, 1.0f, 0.1f};
    struct Input {
        float trigger;
        Vector2 stick;
    };
    // The fingertip and the right controller's input in that frame.
    const HandPath<Input>::Frame& At(int frame) const { return _path[frame]; }

private:
    void MoveTo(Vector3 tip, int frames, float trigger) { _path.MoveTo(tip, frames, {trigger, {}}); }
    void Hold(int frames, float trigger, Vector2 stick = {}) { _path.Hold(frames, {trigger, stick}); }

    // Of the fingertip.
    HandPath<Input> _path;
    int _startPress = 0;
    int _nextPress = 0;
    int _counted = 0;
    std::uint32_t _right = 0;
};

}  // namespace ballpoint
