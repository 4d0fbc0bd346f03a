#pragma once

#include "engine/content/Describer.h"
#include "engine/physics/CollisionFlags.h"
#include "engine/physics/Collider.h"

namespace ballpoint {

// The player's body: an upright capsule that moves only when told to. Move slides it along the
// colliders it meets, climbs steps up to `stepOffset` high while it stands on ground, and keeps
// `skinWidth` of room around itself. Setting its transform teleports it. Rigid bodies bounce off
// it; it never belongs to one. A disabled capsule neither moves nor blocks.
class CharacterCapsule final : public Collider {
public:
    // Its authored fields, for content files.
    static void Describe(Describer<CharacterCapsule>& describer);

    float Height() const { return _height; }
    void SetHeight(float height);
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center);
    float SkinWidth() const { return _skinWidth; }
    void SetSkinWidth(float skinWidth) { _skinWidth = skinWidth; }
    float StepOffset() const { return _stepOffset; }
    void SetStepOffset(float stepOffset) { _stepOffset = stepOffset; }
    // Degrees: steeper ground is a wall.
    float SlopeLimit() const { return _slopeLimit; }
    void SetSlopeLimit(float degrees) { _slopeLimit = degrees; }

    // Moves by `motion` (metres, world space) and returns where it touched something. Does
    // nothing, and returns None, while the capsule is not active and enabled.
    CollisionFlags Move(Vector3 motion);
    // The last move ended standing on ground.
    bool IsGrounded() const { return HasAny(_flags, CollisionFlags::Below); }
    CollisionFlags Flags() const { return _flags; }

    ColliderShape Shape() const override;
    bool IsCharacter() const override { return true; }

private:

    float _height = 2.0f;
    float _radius = 0.5f;
    Vector3 _center;
    float _skinWidth = 0.08f;
    float _stepOffset = 0.3f;
    float _slopeLimit = 45.0f;
    CollisionFlags _flags = CollisionFlags::None;
};

}  // namespace ballpoint
