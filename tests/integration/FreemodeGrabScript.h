#pragma once

#include <cstdint>

#include "engine/math/Vector3.h"
#include "tests/integration/ScriptedPlayer.h"

namespace ballpoint {

class SimulatedBackend;

// Grabbing in Freemode as controller input, frame by frame at 72 frames a second, with the right
// controller: a short stroke drawn with the trigger, one of its pieces picked up with the grip,
// carried and put down, then the ball on the shelf picked up and thrown with a flick into the box.
// Positions are those of the controller (the grabber sits on it; the fingertip 5 cm ahead).
class FreemodeGrabScript {
public:
    static constexpr float TIP_OFFSET_Z = 0.05f;
    // Where the stroke's middle piece is, and where it is carried to.
    static constexpr Vector3 PIECE_AT{-0.15f, 1.0f, 0.525f};
    static constexpr Vector3 PIECE_TO{-0.05f, 1.1f, 0.525f};
    // The ball on the shelf.
    static constexpr Vector3 BALL_AT{-0.42f, 0.83f, 0.3f};

    FreemodeGrabScript();

    int FrameCount() const { return _path.Count(); }
    void Apply(SimulatedBackend& backend, int frame);
    // The frames at which the piece and the ball are let go.
    int PieceReleaseFrame() const { return _pieceRelease; }
    int ThrowFrame() const { return _throw; }

private:
    struct Input {
        float trigger;
        float grip;
    };
    void MoveTo(Vector3 hand, int frames, float trigger, float grip) { _path.MoveTo(hand, frames, {trigger, grip}); }
    void Hold(int frames, float trigger, float grip) { _path.Hold(frames, {trigger, grip}); }

    // Of the controller.
    HandPath<Input> _path;
    int _pieceRelease = 0;
    int _throw = 0;
    std::uint32_t _right = 0;
};

}  // namespace ballpoint
