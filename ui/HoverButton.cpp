/*
 * Turns a fingertip inside a trigger volume into button presses. The physics callbacks keep the
 * list of colliders inside and note which fingertip hovers. Each frame the cap is then placed from
 * the fingertip's depth, two thresholds decide engaged, and RaiseEvents turns a change of engaged
 * into clicks and delayed events. A touch ends when the list runs empty, or at once after an
 * accepted release. The shared list of hovered buttons changes only through SetHovering and the
 * destructor.
 */
#include "ui/HoverButton.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Registration.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/xr/TrackedHand.h"
#include "handtracking/HandTrackingSystem.h"
#include "input/ControllerHand.h"
#include "interaction/Grabber.h"
#include "rig/HandCollision.h"
#include "rig/PlayerVR.h"

namespace ballpoint {

namespace {

const ComponentRegistration<HoverButton> REGISTRATION("HoverButton");

// Metres per second at which a cap that nobody touches goes back to rest.
constexpr float RETURN_SPEED = 5.0f;

// Built on first use, so it exists before a button adds itself. It holds raw pointers, which is
// why a button must leave it before its memory goes.
std::vector<HoverButton*>& Hovered() {
    static std::vector<HoverButton*> hovered;
    return hovered;
}

// The index fingertip a collider belongs to, or none when it is no fingertip.
Transform* FingertipOf(const Collider& collider) {
    const PlayerVR* player = PlayerVR::Instance();
    if (!player) return nullptr;
    const HandTrackingSystem* handTracking = player->handTrackingSystem.Get();
    ControllerHand hand = ControllerHand::Right;
    // The tracking mode decides which component marks a hand: while hands are tracked, a collider
    // that has only a HandCollision above it gives no fingertip.
    if (handTracking && handTracking->IsHandTracking) {
        const TrackedHand* tracked = collider.Owner().GetComponentInParent<TrackedHand>();
        if (!tracked) return nullptr;
        hand = tracked->handedness == Handedness::Left ? ControllerHand::Left : ControllerHand::Right;
    } else {
        const HandCollision* controllerHand = collider.Owner().GetComponentInParent<HandCollision>();
        if (!controllerHand) return nullptr;
        // Without its grabber the hand's side is unknown.
        const Grabber* grabber = controllerHand->HandGrabber.Get();
        if (!grabber) return nullptr;
        hand = grabber->HandSide;
    }
    // The answer is the hand's index tip, not the collider's own transform, so depth is measured
    // at the tip whichever collider of the hand entered.
    return player->GetIndexTipTransform(hand);
}

}  // namespace

void HoverButton::Describe(Describer<HoverButton>& describer) {
    describer.Field("movingPart", &HoverButton::movingPart)
        .Field("localMoveDistance", &HoverButton::localMoveDistance)
        .Field("engageAtPercent", &HoverButton::engageAtPercent)
        .Field("disengageAtPercent", &HoverButton::disengageAtPercent)
        .Field("buttonEventDelay", &HoverButton::buttonEventDelay)
        .Field("ButtonClick", &HoverButton::ButtonClick)
        .Field("ButtonClickUp", &HoverButton::ButtonClickUp)
        .Field("timeBetweenInteractions", &HoverButton::timeBetweenInteractions)
        .Field("onButtonDown", &HoverButton::onButtonDown)
        .Field("onButtonUp", &HoverButton::onButtonUp)
        .Field("onButtonIsPressed", &HoverButton::onButtonIsPressed);
}

// Erasing a pointer that is not in the list does nothing, so this has no effect once OnDestroyed
// has removed the button.
HoverButton::~HoverButton() { std::erase(Hovered(), this); }

const std::vector<HoverButton*>& HoverButton::HoveredButtons() { return Hovered(); }

void HoverButton::SetHovering(bool value) {
    // A hand can bring in several colliders; without this check each would add the button to the
    // list again.
    if (value == hovering) return;
    hovering = value;
    if (value) {
        Hovered().push_back(this);
    } else {
        std::erase(Hovered(), this);
    }
}

void HoverButton::OnCreated() {
    if (!movingPart && GetTransform().ChildCount() > 0) movingPart = &GetTransform().GetChild(0);
    if (const Transform* part = movingPart.Get()) startPosition = part->LocalPosition();
    endPosition = startPosition + localMoveDistance;
    // Starting at the bottom makes the touch's distance to endPosition 0, so the first point the
    // fingertip reaches replaces it.
    handEnteredPosition = endPosition;
    audioSource = GetComponent<AudioSource>();
}

// The trigger leaves the physics silently when the object goes inactive, and hears every collider
// inside it anew when it comes back: what it knew of the touch is stale. A button that is only
// switched off keeps its touch, so that the finger leaving still releases it.
void HoverButton::OnDisabled() {
    if (Owner().ActiveInHierarchy()) return;
    ForgetTouch();
    // Cleared directly rather than through EndTouch, which would raise a release.
    engaged = false;
}

// After an accepted release this can run with the finger still inside the trigger. A hand collider
// must then enter anew before the button can be pressed again, and the exit of a forgotten one
// finds nothing to remove. The callers take care of engaged.
void HoverButton::ForgetTouch() {
    collidersInTrigger.clear();
    SetHovering(false);
    handEnteredPosition = endPosition;
    if (Transform* part = movingPart.Get()) part->SetLocalPosition(startPosition);
}

void HoverButton::OnDestroyed() { SetHovering(false); }

void HoverButton::OnTriggerEnter(Collider& other) {
    Transform* fingertip = FingertipOf(other);
    // Sensing volumes, such as a grabber's reach, overlap the buttons near a hand all the time:
    // counted, they would keep a touch from ever ending.
    if (!fingertip && other.IsTrigger()) return;
    collidersInTrigger.emplace_back(&other);
    if (!fingertip) return;
    SetHovering(true);
    // With both hands inside, the cap follows the one whose collider entered last.
    hoveredTransform = fingertip;
}

void HoverButton::OnTriggerExit(Collider& other) {
    const auto found = std::find_if(collidersInTrigger.begin(), collidersInTrigger.end(),
                                    [&other](const Ref<Collider>& inside) { return inside.Get() == &other; });
    if (found == collidersInTrigger.end()) return;
    collidersInTrigger.erase(found);
    EndTouchIfNothingInside();
}

void HoverButton::EndTouchIfNothingInside() {
    std::erase_if(collidersInTrigger, [](const Ref<Collider>& inside) {
        const Collider* collider = inside.Get();
        return !collider || !collider->IsActiveAndEnabled();
    });
    if (collidersInTrigger.empty()) EndTouch();
}

void HoverButton::EndTouch() {
    handEnteredPosition = endPosition;
    SetHovering(false);
    // engaged must still hold the old value here; cleared first, the release would go unnoticed.
    RaiseEvents(engaged, false);
    engaged = false;
}

void HoverButton::OnEveryFrame() {
    // A release raised by the leaving fingertip earlier in this frame still counts as this frame's.
    if (_raisedInFrame != Time::FrameCount()) buttonDown = buttonUp = false;
    Transform* part = movingPart.Get();
    if (!part) return;
    if (hovering) EndTouchIfNothingInside();
    const Transform* fingertip = hoveredTransform.Get();
    if (hovering && fingertip) {
        FollowFingertip(*fingertip);
    } else if (part->LocalPosition() != startPosition) {
        part->SetLocalPosition(Vector3::MoveTowards(part->LocalPosition(), startPosition, RETURN_SPEED * Time::DeltaTime()));
    }
}

// Travel is measured from the touch's highest point, so the button does not jump when the finger
// enters. With rest at y 0, the end at -0.1 and an entry at 0.02, entered is 0.12 and the fraction
// 0. At -0.076 depth is 0.024 and the fraction 0.96, above 0.95, so it engages; at -0.072 the
// fraction is 0.92 and it stays engaged; at -0.06 it is 0.8, below 0.9, and it lets go.
void HoverButton::FollowFingertip(const Transform& fingertip) {
    Transform& part = *movingPart;
    const bool was = engaged;
    const Transform* parent = part.Parent();
    const Vector3 point = parent ? parent->InverseTransformPoint(fingertip.Position()) : fingertip.Position();
    const float depth = Vector3::Distance(point, endPosition);
    float entered = Vector3::Distance(handEnteredPosition, endPosition);
    if (depth > entered) {
        handEnteredPosition = point;
        entered = depth;
    }
    const float fraction = Mathf::InverseLerp(0, localMoveDistance.Magnitude(), entered - depth);
    if (fraction > engageAtPercent) {
        engaged = true;
    } else if (fraction < disengageAtPercent) {
        engaged = false;
    }
    // The cap is placed before the events, because an accepted release puts it back to rest in
    // ForgetTouch and this line would push it down again.
    part.SetLocalPosition(Vector3::Lerp(startPosition, endPosition, fraction));
    RaiseEvents(was, engaged);
}

// buttonDown and buttonUp report every change, but clicks and events need the pause to have
// passed, counted apart for presses and releases. With 0.5 s, after a press accepted at 10.0 one
// at 10.3 only sets buttonDown, while one at 10.6 is accepted. A release that comes too soon does
// not forget the touch.
void HoverButton::RaiseEvents(bool was, bool is) {
    buttonDown = is && !was;
    buttonUp = was && !is;
    _raisedInFrame = Time::FrameCount();
    const float now = Time::GameTime();
    if (buttonDown && now > lastInteractionButtonDown + timeBetweenInteractions) {
        Play(ButtonClick);
        lastInteractionButtonDown = now;
        StartRoutine(RaiseDownAfterDelay());
    }
    if (buttonUp && now > lastInteractionButtonUp + timeBetweenInteractions) {
        Play(ButtonClickUp);
        lastInteractionButtonUp = now;
        ForgetTouch();
        StartRoutine(RaiseUpAfterDelay());
    }
    if (is) onButtonIsPressed.Invoke();
}

void HoverButton::Play(const std::shared_ptr<AudioClip>& clip) {
    AudioSource* source = audioSource.Get();
    if (!source || !clip) return;
    source->SetClip(clip);
    source->Play();
}

// Press and release wait equally long, so their events keep their order: with 0.3 s, a press at
// 2.0 and a release at 2.1 are heard at 2.3 and 2.4.
Routine HoverButton::RaiseDownAfterDelay() {
    co_await WaitSeconds{buttonEventDelay};
    onButtonDown.Invoke();
    onButtonDownBtn.Raise(this);
}

Routine HoverButton::RaiseUpAfterDelay() {
    co_await WaitSeconds{buttonEventDelay};
    onButtonUp.Invoke();
}

}  // namespace ballpoint
