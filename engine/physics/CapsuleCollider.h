#pragma once

#include "engine/content/Describer.h"
#include "engine/physics/Collider.h"

namespace ballpoint {

// A capsule along one local axis: `height` end to end (never less than the diameter), `radius`
// around it. Its length scales with the object's scale along that axis and its girth with the
// larger of the other two, so pieces scaled (width, width, length) along z keep round ends.
class CapsuleCollider final : public Collider {
public:
    // Its authored fields, for content files.
    static void Describe(Describer<CapsuleCollider>& describer);

    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    CapsuleAxis Direction() const { return _direction; }
    void SetDirection(CapsuleAxis direction);
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center);

    ColliderShape Shape() const override;

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    CapsuleAxis _direction = CapsuleAxis::Y;
    Vector3 _center;
};

}  // namespace ballpoint
