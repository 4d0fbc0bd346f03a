/*
 * Keeps track of the grabbables a hand can reach and picks the best candidate each frame. Trigger
 * enter and exit calls maintain the nearby list, while the remote list is filled through its own
 * add and remove methods. The frame update first prunes the nearby list, then filters it into the
 * valid one, and finally chooses the closest entry. The remote list is searched only when nothing
 * nearby qualifies, so at most one of the two results is set after an update.
 */
#include "interaction/GrabbablesInTrigger.h"

#include <algorithm>

#include "engine/content/Registration.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "interaction/Grabbable.h"
#include "interaction/GrabbableChild.h"

namespace ballpoint {

namespace {

const ComponentRegistration<GrabbablesInTrigger> REGISTRATION("GrabbablesInTrigger");

bool HasKey(const GrabbablesInTrigger::GrabbableMap& map, const Collider* col) {
    return std::any_of(map.begin(), map.end(), [col](const auto& entry) { return entry.first.Get() == col; });
}

}  // namespace

void GrabbablesInTrigger::Describe(Describer<GrabbablesInTrigger>&) {}

Grabbable* GrabbablesInTrigger::GrabbableOf(const Collider& collider) {
    // A Grabbable on the collider's own object takes precedence over a GrabbableChild. With
    // neither, the result is null and OnTriggerEnter ignores the collider.
    if (Grabbable* own = collider.GetComponent<Grabbable>()) return own;
    if (const GrabbableChild* child = collider.GetComponent<GrabbableChild>()) return child->ParentGrabbable.Get();
    return nullptr;
}

void GrabbablesInTrigger::OnEveryFrame() {
    const Vector3 here = GetTransform().Position();
    // Entries whose collider or grabbable has been destroyed or disabled are left out here, so the
    // list does not depend on an exit call for them.
    GrabbableMap sanitized;
    sanitized.reserve(NearbyGrabbables.size());
    for (const auto& [colRef, grabRef] : NearbyGrabbables) {
        const Collider* col = colRef.Get();
        const Grabbable* grab = grabRef.Get();
        if (!col || !col->IsEnabled() || !grab || !grab->IsActiveAndEnabled()) continue;
        // With a BreakDistance of 0.5, a collider 0.6 away is dropped from the list and returns
        // only through another AddNearbyGrabbable.
        if (grab->BreakDistance > 0 && Vector3::Distance(col->GetTransform().Position(), here) > grab->BreakDistance) {
            continue;
        }
        sanitized.emplace_back(colRef, grabRef);
    }
    NearbyGrabbables = sanitized;
    ValidGrabbables.clear();
    for (const auto& entry : NearbyGrabbables) {
        if (isValidGrabbale(entry.first.Get(), entry.second.Get())) ValidGrabbables.push_back(entry);
    }
    ClosestGrabbable = GetClosestGrabbable(ValidGrabbables, false);
    ClosestRemoteGrabbable = ClosestGrabbable ? nullptr : GetClosestGrabbable(ValidRemoteGrabbables, true);
}

bool GrabbablesInTrigger::isValidGrabbale(const Collider* col, const Grabbable* grab) const {
    if (!col || !grab || !grab->IsActiveAndEnabled() || !col->IsEnabled() || !grab->IsGrabbable()) return false;
    // ClosestGrabbable still holds last frame's choice at this point, because it is assigned after
    // the filtering. That choice gets an extra test measured from the grabbable's own position,
    // where the pruning measured from the collider.
    if (ClosestGrabbable.Get() == grab && grab->BreakDistance > 0 &&
        Vector3::Distance(grab->GetTransform().Position(), GetTransform().Position()) > grab->BreakDistance) {
        return false;
    }
    return true;
}

Grabbable* GrabbablesInTrigger::GetClosestGrabbable(const GrabbableMap& grabbables, bool remoteOnly) const {
    const Vector3 here = GetTransform().Position();
    float best = 9999;
    Grabbable* closest = nullptr;
    for (const auto& entry : grabbables) {
        Grabbable* grab = entry.second.Get();
        if (!grab || !grab->IsGrabbable()) continue;
        const float distance = Vector3::Distance(grab->GetTransform().Position(), here);
        // On equal distances the earlier entry stays.
        if (distance >= best || !grab->IsActiveAndEnabled()) continue;
        if (remoteOnly && (!grab->RemoteGrabbable || distance > grab->RemoteGrabDistance)) continue;
        // Updated only after every test has passed, so a rejected grabbable cannot hide a farther
        // one. In a remote search, one at 2.5 with a RemoteGrabDistance of 2 is skipped, and one
        // at 3 with a limit of 5 can still win.
        best = distance;
        closest = grab;
    }
    return closest;
}

void GrabbablesInTrigger::AddNearbyGrabbable(Collider* col, Grabbable* grabObject) {
    // The collider is the key. A grabbable with several colliders therefore has several entries,
    // and stays in reach until the last of them leaves.
    if (!col || HasKey(NearbyGrabbables, col)) return;
    NearbyGrabbables.emplace_back(col, grabObject);
}

void GrabbablesInTrigger::RemoveNearbyGrabbable(Collider* col, Grabbable*) {
    std::erase_if(NearbyGrabbables, [col](const auto& entry) { return entry.first.Get() == col; });
}

void GrabbablesInTrigger::RemoveNearbyGrabbable(Grabbable* grabObject) {
    // Takes out the first entry with this grabbable; entries under its other colliders stay.
    auto found = std::find_if(NearbyGrabbables.begin(), NearbyGrabbables.end(),
                              [grabObject](const auto& entry) { return entry.second.Get() == grabObject; });
    if (found != NearbyGrabbables.end()) NearbyGrabbables.erase(found);
}

void GrabbablesInTrigger::AddValidRemoteGrabbable(Collider* col, Grabbable* grabObject) {
    if (!col || !grabObject || !grabObject->RemoteGrabbable) return;
    if (HasKey(ValidRemoteGrabbables, col)) {
        // The volume reported the same collider twice; the map stays as it is.
        Log::Warning("Could not add Collider " + col->Owner().Name() +
                     " An item with the same key has already been added.");
        return;
    }
    ValidRemoteGrabbables.emplace_back(col, grabObject);
}

void GrabbablesInTrigger::RemoveValidRemoteGrabbable(Collider* col, Grabbable*) {
    std::erase_if(ValidRemoteGrabbables, [col](const auto& entry) { return entry.first.Get() == col; });
}

void GrabbablesInTrigger::OnTriggerEnter(Collider& other) {
    if (Grabbable* grab = GrabbableOf(other)) AddNearbyGrabbable(&other, grab);
}

// Removal goes by collider alone, so it works even if GrabbableOf no longer finds a grabbable.
void GrabbablesInTrigger::OnTriggerExit(Collider& other) { RemoveNearbyGrabbable(&other, GrabbableOf(other)); }

}  // namespace ballpoint
