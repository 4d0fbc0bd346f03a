#pragma once

#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"
#include "ui/HoverButton.h"

namespace ballpoint {

// The shape of a push button made in code, like the authored table buttons: a cap of `capSize` at
// the button's origin that travels `travel` (in the button's space), under a trigger box that
// reaches `margin` past the pressed cap and the travel plus `margin` above the cap at rest.
struct ButtonShape {
    Vector3 capSize{0.04f, 0.01f, 0.04f};
    Vector3 travel{0, -0.013f, 0};
    float margin = 0.005f;
};

// Fits `object` out as the button prefabs are: the trigger box, an audio source, and a "Cap"
// child put first. Returns the cap.
Transform& FitOutPushButton(SceneObject& object, const ButtonShape& shape);

// A button of type T on a fitted-out `object`, with the shape's travel. The object may be live.
template <class T = HoverButton>
T& AddPushButton(SceneObject& object, const ButtonShape& shape = {}) {
    FitOutPushButton(object, shape);
    // The travel has to be there before the button's creation reads it.
    const bool active = object.ActiveSelf();
    object.SetActive(false);
    T& button = object.AddComponent<T>();
    button.localMoveDistance = shape.travel;
    object.SetActive(active);
    return button;
}

}  // namespace ballpoint
