#pragma once

#include "engine/content/Describer.h"
#include "engine/physics/Collider.h"

namespace ballpoint {

// A box: `size` along the object's local axes around `center`, both scaled by the object.
// A ray that hits it reports the coordinates of the face it hits (see Collider.cpp).
class BoxCollider final : public Collider {
public:
    // Its authored fields, for content files.
    static void Describe(Describer<BoxCollider>& describer);

    Vector3 Size() const { return _size; }
    void SetSize(Vector3 size);
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center);

    ColliderShape Shape() const override;

private:
    Vector3 _size = Vector3::One();
    Vector3 _center;
};

}  // namespace ballpoint
