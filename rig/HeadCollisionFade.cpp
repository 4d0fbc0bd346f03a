/*
 * Darkens the view while the head is inside something solid. Collision and trigger callbacks both
 * feed one list of touched colliders through ContactBegins and ContactEnds. At the end of the
 * frame OnAfterEveryFrame asks Touching whether an entry still counts, measures how far the head
 * is from DistanceTransform, moves the fade level up or down and sends it to the main camera's
 * fader when it has changed.
 */
#include "rig/HeadCollisionFade.h"

#include <algorithm>

#include "engine/content/Registration.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "input/InputBridge.h"
#include "interaction/Grabbable.h"
#include "rig/ScreenFader.h"

namespace ballpoint {

namespace {
const ComponentRegistration<HeadCollisionFade> REGISTRATION("HeadCollisionFade");
}  // namespace

void HeadCollisionFade::Describe(Describer<HeadCollisionFade>& describer) {
    describer.Field("FadeOutDistance", &HeadCollisionFade::FadeOutDistance)
        .Field("MinFade", &HeadCollisionFade::MinFade)
        .Field("MaxFade", &HeadCollisionFade::MaxFade)
        .Field("FadeSpeed", &HeadCollisionFade::FadeSpeed)
        .Field("CheckOnlyIfHMDActive", &HeadCollisionFade::CheckOnlyIfHMDActive)
        .Field("IgnoreHeldGrabbables", &HeadCollisionFade::IgnoreHeldGrabbables)
        .Field("DistanceTransform", &HeadCollisionFade::DistanceTransform);
}

void HeadCollisionFade::OnFirstActive() {
    // Looked up only here; while there is no fader, OnAfterEveryFrame leaves the fade level alone.
    if (Camera* camera = Camera::Main()) fader = camera->GetComponent<ScreenFader>();
    // The head sits in the top of the player's own capsule.
    const Collider* own = GetComponent<Collider>();
    // Without this pair being ignored, the player's own body would count as a contact and could
    // keep the view covered.
    const CharacterCapsule* body = Owner().GetComponentInParent<CharacterCapsule>(true);
    if (own && body) Physics::IgnoreCollision(*own, *body);
}

void HeadCollisionFade::OnCollisionStart(const Collision& collision) {
    if (collision.collider) ContactBegins(*collision.collider);
}

void HeadCollisionFade::OnCollisionEnd(const Collision& collision) {
    if (collision.collider) ContactEnds(*collision.collider);
}

void HeadCollisionFade::OnTriggerEnter(Collider& other) { ContactBegins(other); }

void HeadCollisionFade::OnTriggerExit(Collider& other) { ContactEnds(other); }

void HeadCollisionFade::ContactBegins(Collider& other) {
    const Grabbable* grabbable = other.GetComponent<Grabbable>();
    // These contacts return before being listed, so they cannot raise the fade, and ignoring the
    // pair keeps the head from pushing against them.
    if ((IgnoreHeldGrabbables && grabbable && grabbable->BeingHeld) || other.GetComponent<Joint>()) {
        if (const Collider* own = GetComponent<Collider>()) Physics::IgnoreCollision(other, *own);
        return;
    }
    // A collider is listed once however often its contact is reported, which keeps `cols` equal to
    // the length of the list.
    const auto known = std::find_if(collisions.begin(), collisions.end(),
                                    [&other](const Ref<Collider>& entry) { return entry.Get() == &other; });
    if (known != collisions.end()) return;
    collisions.emplace_back(&other);
    ++cols;
}

void HeadCollisionFade::ContactEnds(Collider& other) {
    const auto known = std::find_if(collisions.begin(), collisions.end(),
                                    [&other](const Ref<Collider>& entry) { return entry.Get() == &other; });
    // An end can arrive for a collider that was never listed, such as an ignored held object;
    // `cols` must not drop for it.
    if (known == collisions.end()) return;
    collisions.erase(known);
    --cols;
}

// Contacts are still recorded while the headset is inactive; with CheckOnlyIfHMDActive they just
// do not count until it is active again.
bool HeadCollisionFade::Touching() const {
    if (CheckOnlyIfHMDActive) {
        const InputBridge* input = InputBridge::Instance();
        if (!input || !input->HMDActive) return false;
    }
    return std::any_of(collisions.begin(), collisions.end(), [](const Ref<Collider>& entry) {
        const Collider* collider = entry.Get();
        // An entry stays listed until its end is reported, so a collider destroyed or switched off
        // in the meantime must be skipped here, or the view would stay covered.
        return collider && collider->IsActiveAndEnabled();
    });
}

void HeadCollisionFade::OnAfterEveryFrame() {
    const bool touching = Touching();
    const Transform* reference = DistanceTransform.Get();
    // No contact, or no DistanceTransform, gives 0, which with the default FadeOutDistance leads
    // to the falling branch below.
    FadeDistance = touching && reference ? (GetTransform().Position() - reference->Position()).Magnitude() : 0;
    ScreenFader* screenFader = fader.Get();
    if (!screenFader) return;
    if (FadeDistance > FadeOutDistance) {
        // With the defaults and 0.01 s frames, the first frame of a deep contact goes from 0 to
        // 0.01 and is lifted to 0.5; the next gives 0.51, and 0.95 is reached about 0.45 s after
        // the start.
        currentFade += Time::DeltaTime() * FadeSpeed;
        if (touching) currentFade = std::max(currentFade, MinFade);
        currentFade = std::min(currentFade, MaxFade);
    } else {
        currentFade = std::max(currentFade - Time::DeltaTime() * FadeSpeed, 0.0f);
    }
    // The fader is called only on a change, so a level resting at 0 or at MaxFade sends nothing.
    if (currentFade != lastFade) {
        screenFader->SetFadeLevel(currentFade);
        lastFade = currentFade;
    }
}

}  // namespace ballpoint
