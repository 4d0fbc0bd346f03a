/*
 * Gives an object the trigger box, sound source and cap that a push button needs. The box is the
 * smallest that holds the cap in three places: at rest, past its pressed end and raised above
 * rest.
 */
#include "tests/support/game/PushButton.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/physics/BoxCollider.h"

namespace ballpoint {

Transform& FitOutPushButton(SceneObject& object, const ButtonShape& shape) {
    const Vector3 half = shape.capSize * 0.5f;
    const Vector3 along = shape.travel.Normalized();
    const Vector3 below = shape.travel + along * shape.margin;
    // With the default shape this is 0.018 up and `below` 0.018 down, so with half a cap added the
    // box spans y from -0.023 to 0.023.
    const Vector3 above = along * -(shape.travel.Magnitude() + shape.margin);
    Bounds volume = Bounds::FromMinMax(-half, half);
    volume.Encapsulate(Bounds::FromMinMax(below - half, below + half));
    volume.Encapsulate(Bounds::FromMinMax(above - half, above + half));

    BoxCollider& trigger = object.AddComponent<BoxCollider>();
    trigger.SetCenter(volume.center);
    trigger.SetSize(volume.Size());
    trigger.SetTrigger(true);
    object.AddComponent<AudioSource>();

    Transform& cap = SceneObject::Create("Cap", &object.GetTransform()).GetTransform();
    cap.SetLocalScale(shape.capSize);
    cap.SetAsFirstSibling();
    return cap;
}

}  // namespace ballpoint
