#include "props/BlockedThingsManager.h"

#include "engine/content/Registration.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "interaction/Slider.h"
#include "ui/HoverButton.h"

namespace ballpoint {

namespace {

const ComponentRegistration<BlockedThingsManager> REGISTRATION("BlockedThingsManager");

void SetLook(MeshRenderer* renderer, const std::shared_ptr<Material>& look) {
    if (renderer && look) renderer->SetSharedMaterial(look);
}

}  // namespace

void BlockedThingsManager::Describe(Describer<BlockedThingsManager>& d) {
    d.Field("buttonsToBlock", &BlockedThingsManager::buttonsToBlock)
        .Field("buttonUnblocked", &BlockedThingsManager::buttonUnblocked)
        .Field("buttonBlocked", &BlockedThingsManager::buttonBlocked)
        .Field("ballSpeedSlider", &BlockedThingsManager::ballSpeedSlider)
        .Field("sliderUnblocked", &BlockedThingsManager::sliderUnblocked)
        .Method("SetItems", &BlockedThingsManager::SetItems);
}

void BlockedThingsManager::SetItems(bool enabled) {
    _itemsEnabled = enabled;
    SetButtons(enabled);
    SetSlider(enabled);
}

void BlockedThingsManager::SetButtons(bool enabled) {
    for (const Ref<HoverButton>& reference : buttonsToBlock) {
        HoverButton* button = reference.Get();
        if (!button) continue;
        button->SetEnabled(enabled);
        SetLook(button->Owner().GetComponentInChildren<MeshRenderer>(true), enabled ? buttonUnblocked : buttonBlocked);
    }
}

void BlockedThingsManager::SetSlider(bool enabled) {
    Slider* slider = ballSpeedSlider.Get();
    if (!slider) return;
    if (Collider* collider = slider->GetComponent<Collider>()) collider->SetEnabled(enabled);
    SetLook(slider->GetComponent<MeshRenderer>(), enabled ? sliderUnblocked : buttonBlocked);
}

}  // namespace ballpoint
