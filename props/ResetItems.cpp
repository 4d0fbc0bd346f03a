/*
 * Notes the local pose of each listed item at creation and writes it back when the reset button
 * goes down, relative to whatever place the item's parent has by then.
 */
#include "props/ResetItems.h"

#include "engine/content/Registration.h"
#include "engine/core/Transform.h"
#include "ui/HoverButton.h"

namespace ballpoint {

namespace {
const ComponentRegistration<ResetItems> REGISTRATION("ResetItems");
}  // namespace

void ResetItems::Describe(Describer<ResetItems>& describer) {
    describer.Field("resetButton", &ResetItems::resetButton)
        .Field("itemsToReset", &ResetItems::itemsToReset)
        .Method("ResetItemsPosition", &ResetItems::ResetItemsPosition);
}

void ResetItems::OnCreated() {
    itemsToResetPositions.clear();
    itemsToResetEulerAngles.clear();
    for (const Ref<Transform>& reference : itemsToReset) {
        const Transform* item = reference.Get();
        // An empty entry still gets a placeholder, so that index i means the same item in all
        // three lists.
        itemsToResetPositions.push_back(item ? item->LocalPosition() : Vector3::Zero());
        itemsToResetEulerAngles.push_back(item ? item->LocalEulerAngles() : Vector3::Zero());
    }
    if (HoverButton* button = resetButton.Get()) button->onButtonDown.AddListener(*this, &ResetItems::ResetItemsPosition);
}

void ResetItems::ResetItemsPosition() {
    // Items added to the list after creation have no noted pose and are left alone: with 3 poses
    // and 4 items, the last is not touched.
    for (std::size_t i = 0; i < itemsToReset.size() && i < itemsToResetPositions.size(); ++i) {
        Transform* item = itemsToReset[i].Get();
        if (!item) continue;
        item->SetLocalPosition(itemsToResetPositions[i]);
        item->SetLocalEulerAngles(itemsToResetEulerAngles[i]);
    }
}

}  // namespace ballpoint
