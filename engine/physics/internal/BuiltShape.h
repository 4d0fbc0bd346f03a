#pragma once

#include <memory>
#include <vector>

#include "engine/physics/internal/ScaledShape.h"

class btCollisionShape;
class btTriangleIndexVertexArray;

namespace ballpoint {

struct PhysicsSettings;

// A Bullet shape made from a collider's scaled shape, with the triangle data a triangle-mesh shape
// keeps pointing at. Margins are kept small, so that pieces a centimetre thick collide where they
// are drawn rather than a margin's width outside.
class BuiltShape {
public:
    BuiltShape();
    ~BuiltShape();
    BuiltShape(BuiltShape&&) noexcept;
    BuiltShape& operator=(BuiltShape&&) noexcept;

    // Nothing is built for a mesh collider without triangles (or points, when convex). A triangle
    // mesh is built as its convex hull when `forceConvex` (it belongs to a rigid body).
    static BuiltShape Build(const ScaledShape& scaled, const PhysicsSettings& settings, bool forceConvex);

    btCollisionShape* Shape() const { return _shape.get(); }
    const ScaledShape& Scaled() const { return _scaled; }
    bool IsTriangleMesh() const { return _meshInterface != nullptr; }
    bool BuiltConvex() const { return _forcedConvex; }

private:
    ScaledShape _scaled;
    bool _forcedConvex = false;
    std::unique_ptr<btCollisionShape> _shape;
    std::unique_ptr<btTriangleIndexVertexArray> _meshInterface;
    std::vector<float> _vertices;
    std::vector<int> _indices;
};

}  // namespace ballpoint
