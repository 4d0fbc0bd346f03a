#pragma once

#include "engine/content/Describer.h"
#include "engine/physics/Collider.h"

namespace ballpoint {

// A sphere around `center`; its radius grows with the largest axis of the object's scale.
class SphereCollider final : public Collider {
public:
    // Its authored fields, for content files.
    static void Describe(Describer<SphereCollider>& describer);

    float Radius() const { return _radius; }
    void SetRadius(float radius);
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center);

    ColliderShape Shape() const override;

private:
    float _radius = 0.5f;
    Vector3 _center;
};

}  // namespace ballpoint
