/*
 * Switches a level's items between usable and locked, and changes their material to match.
 * SetItems records the flag and passes it to the four group setters. Grabbables, buttons and the
 * rubber share SetItem, which disables the component itself, while the slider is locked through
 * its collider. The setters assign a state and do not toggle, so repeating a call with the same
 * flag changes nothing further.
 */
#include "props/BlockedThingsManager.h"

#include "drawing/Rubber.h"
#include "engine/content/Registration.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "interaction/Grabbable.h"
#include "interaction/Slider.h"
#include "ui/HoverButton.h"

namespace ballpoint {

namespace {

const ComponentRegistration<BlockedThingsManager> REGISTRATION("BlockedThingsManager");

// A missing renderer or an empty material leaves the present look in place. With cubeBlocked
// empty, for example, a locked cube is disabled but still looks usable.
void SetLook(MeshRenderer* renderer, const std::shared_ptr<Material>& look) {
    if (renderer && look) renderer->SetSharedMaterial(look);
}

// Switches the component and gives the first mesh renderer on its object or below the look.
void SetItem(Component& item, bool enabled, const std::shared_ptr<Material>& unblocked,
             const std::shared_ptr<Material>& blocked) {
    item.SetEnabled(enabled);
    SetLook(item.Owner().GetComponentInChildren<MeshRenderer>(true), enabled ? unblocked : blocked);
}

}  // namespace

void BlockedThingsManager::Describe(Describer<BlockedThingsManager>& d) {
    d.Field("grabbableToBlock", &BlockedThingsManager::grabbableToBlock)
        .Field("rubber", &BlockedThingsManager::rubber)
        .Field("cubeUnblocked", &BlockedThingsManager::cubeUnblocked)
        .Field("cubeBlocked", &BlockedThingsManager::cubeBlocked)
        .Field("rubberUnblocked", &BlockedThingsManager::rubberUnblocked)
        .Field("buttonsToBlock", &BlockedThingsManager::buttonsToBlock)
        .Field("buttonUnblocked", &BlockedThingsManager::buttonUnblocked)
        .Field("buttonBlocked", &BlockedThingsManager::buttonBlocked)
        .Field("ballSpeedSlider", &BlockedThingsManager::ballSpeedSlider)
        .Field("sliderUnblocked", &BlockedThingsManager::sliderUnblocked)
        .Method("SetItems", &BlockedThingsManager::SetItems);
}

void BlockedThingsManager::SetItems(bool enabled) {
    // Recorded before the items are switched, so code that runs during the switching already reads
    // the new value. The group setters called on their own do not change it.
    _itemsEnabled = enabled;
    SetGrabbables(enabled);
    SetButtons(enabled);
    SetRubber(enabled);
    SetSlider(enabled);
}

void BlockedThingsManager::SetGrabbables(bool enabled) {
    for (const Ref<Grabbable>& reference : grabbableToBlock) {
        if (Grabbable* grabbable = reference.Get()) SetItem(*grabbable, enabled, cubeUnblocked, cubeBlocked);
    }
}

void BlockedThingsManager::SetButtons(bool enabled) {
    for (const Ref<HoverButton>& reference : buttonsToBlock) {
        if (HoverButton* button = reference.Get()) SetItem(*button, enabled, buttonUnblocked, buttonBlocked);
    }
}

void BlockedThingsManager::SetRubber(bool enabled) {
    if (Rubber* found = rubber.Get()) SetItem(*found, enabled, rubberUnblocked, cubeBlocked);
}

void BlockedThingsManager::SetSlider(bool enabled) {
    Slider* slider = ballSpeedSlider.Get();
    if (!slider) return;
    // The slider component stays enabled; its collider is what makes it reachable. A slider
    // without a collider on its own object changes its look but is not locked.
    if (Collider* collider = slider->GetComponent<Collider>()) collider->SetEnabled(enabled);
    SetLook(slider->GetComponent<MeshRenderer>(), enabled ? sliderUnblocked : buttonBlocked);
}

}  // namespace ballpoint
