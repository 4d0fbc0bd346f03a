#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "input/ControllerHand.h"

namespace ballpoint {

class HoverButton;
class PlayerVR;
class TestWorld;
class Transform;

// A controller hand that presses buttons the way a player's does, shaped like the rig's: a hand
// object with a HandCollision and a kinematic rigid body, a grabber of its side (switched off:
// only its side is read), and under the hand the index fingertip with a small trigger sphere. The
// fingertip becomes the player's index fingertip of that side. Motions run frames of the world
// (kept by reference), STEP metres a frame; the hand lives in the scene it was made in.
class FingertipHand {
public:
    static constexpr float TIP_RADIUS = 0.008f;
    static constexpr float STEP = 0.002f;
    // A press starts this far beyond the full travel above the cap, outside the trigger.
    static constexpr float APPROACH = 0.05f;
    static constexpr int HOLD_FRAMES = 5;

    FingertipHand(TestWorld& world, PlayerVR& player, ControllerHand side);

    // Null once its scene is gone.
    Transform* Tip() const { return _tip.Get(); }

    // Puts the fingertip there (the hand follows) without running a frame.
    void MoveTo(Vector3 position);

    // From APPROACH above the cap it waits until the button would take a press, then goes down
    // along the travel until the button engages or the fingertip is where the pressed cap is.
    // True when the button engaged.
    bool PushDown(const HoverButton& button);
    // Waits until the button would take a release, goes back up along the travel until the button
    // ends the touch, then leaves for the approach point at once. True when the touch has ended;
    // its last frame was the one in which the button let go.
    bool Withdraw(const HoverButton& button);
    // PushDown, HOLD_FRAMES frames held, Withdraw. True when the button engaged and let go.
    bool Press(const HoverButton& button);

private:
    // The world places of the cap at rest and fully pressed, and where a press starts.
    struct Travel {
        Vector3 rest, pressed, approach;
    };
    static Travel TravelOf(const HoverButton& button);
    void WaitUntil(double gameTime);

    TestWorld& _world;
    Ref<Transform> _hand;
    Ref<Transform> _tip;
    Vector3 _tipOffset;
};


}  // namespace ballpoint
