#pragma once

#include <memory>

#include "engine/content/Describer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionMesh.h"

namespace ballpoint {

// A mesh: its triangles exactly for static geometry, or its convex hull when `convex` is set. A
// non-convex mesh collider that belongs to a rigid body collides as its hull and logs an error
// once. Without a mesh (or with an invalid one) it collides with nothing. A ray that hits it
// reports the texture coordinates of the triangle it hits.
class MeshCollider final : public Collider {
public:
    // Its authored fields, for content files.
    static void Describe(Describer<MeshCollider>& describer);

    const std::shared_ptr<const CollisionMesh>& Mesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<const CollisionMesh> mesh);
    bool Convex() const { return _convex; }
    void SetConvex(bool convex);

    ColliderShape Shape() const override;

private:
    std::shared_ptr<const CollisionMesh> _mesh;
    bool _convex = false;
};

}  // namespace ballpoint
