#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/EventList.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace ballpoint {

class AudioClip;
class AudioSource;
class Collider;
class Transform;

// The physical push button behind every control, pressed with an index fingertip. It sits on an
// object with a trigger collider (the pressing volume) and an audio source; its cap (movingPart,
// the first child when not set) follows the fingertip along localMoveDistance, measured from the
// highest point the fingertip reached during the touch. Above engageAtPercent of the travel the
// button engages, below disengageAtPercent it lets go.
//
// An accepted press (at most one per timeBetweenInteractions) clicks at once and raises
// onButtonDown, then onButtonDownBtn, buttonEventDelay seconds later; an accepted release clicks,
// ends the touch and raises onButtonUp after the same delay. onButtonIsPressed comes every frame
// the button is engaged, at once. Pulling the fingertip out of the trigger releases it.
//
// Fingertips are found by their colliders: with tracked hands one below a TrackedHand, with
// controllers one below a HandCollision (the side is its grabber's). Any other solid collider in
// the trigger is only counted, so that it keeps the touch from ending when the fingertip leaves;
// other triggers (a grabber's reach) are not.
//
// Disabled, the button stops following and detecting presses, but a fingertip leaving it still
// releases it. Deactivated (a panel closing), it forgets the touch and its pending events, without
// a release; a collider switched off or destroyed inside the trigger counts as gone. Everything
// below the events is the button's own state, for reading.
class HoverButton : public Component {
public:
    static void Describe(Describer<HoverButton>& describer);

    HoverButton() = default;
    ~HoverButton() override;

    Ref<Transform> movingPart;
    // In the cap's parent space; its length is the full travel.
    Vector3 localMoveDistance{0, -0.1f, 0};
    float engageAtPercent = 0.95f;
    float disengageAtPercent = 0.9f;
    float buttonEventDelay = 0.3f;
    std::shared_ptr<AudioClip> ButtonClick;
    std::shared_ptr<AudioClip> ButtonClickUp;
    float timeBetweenInteractions = 0.5f;

    EventList<> onButtonDown;
    Event<HoverButton, HoverButton*> onButtonDownBtn;
    EventList<> onButtonUp;
    EventList<> onButtonIsPressed;

    // Game time of the last accepted press and release.
    float lastInteractionButtonDown = 0;
    float lastInteractionButtonUp = 0;
    bool engaged = false;
    // Went down / up in this frame.
    bool buttonDown = false;
    bool buttonUp = false;
    // The cap's local rest and fully pressed positions, set at creation.
    Vector3 startPosition;
    Vector3 endPosition;
    // The fingertip point farthest from endPosition during this touch (endPosition between touches).
    Vector3 handEnteredPosition;
    bool hovering = false;
    Ref<Transform> hoveredTransform;
    std::vector<Ref<Collider>> collidersInTrigger;
    Ref<AudioSource> audioSource;

    // The buttons a fingertip is hovering now, so that nobody has to search the scenes for them.
    static const std::vector<HoverButton*>& HoveredButtons();

protected:
    void OnCreated() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void OnEveryFrame() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void FollowFingertip(const Transform& fingertip);
    void RaiseEvents(bool was, bool is);
    void EndTouch();
    // Colliders that were switched off or destroyed inside the trigger send no leave: forgotten,
    // and the touch ends when none is left.
    void EndTouchIfNothingInside();
    // Nothing inside any more, the cap back up.
    void ForgetTouch();
    void SetHovering(bool value);
    void Play(const std::shared_ptr<AudioClip>& clip);
    Routine RaiseDownAfterDelay();
    Routine RaiseUpAfterDelay();

    std::int64_t _raisedInFrame = -1;
};

}  // namespace ballpoint
