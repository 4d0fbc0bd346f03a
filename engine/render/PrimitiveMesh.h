#pragma once

#include <memory>
#include <string_view>

#include "engine/render/Mesh.h"

namespace ballpoint {

enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Quad, Plane };

// The built-in shapes, centred on the origin: a unit cube; a sphere of diameter 1; a capsule and a
// cylinder of radius 0.5 and height 2 along y; a 1 x 1 quad in the xy plane facing -z (towards a
// camera behind it); a 10 x 10 plane in the xz plane facing up.
class PrimitiveMesh {
public:
    // One shared mesh per type, so that every piece built from it can be drawn in one batch.
    static std::shared_ptr<Mesh> Get(PrimitiveType type);
    // A fresh copy that may be edited.
    static std::shared_ptr<Mesh> Create(PrimitiveType type);

    // "Cube", "Sphere", ... ; false for other names.
    static bool FromName(std::string_view name, PrimitiveType& type);
    static std::string_view Name(PrimitiveType type);
};

}  // namespace ballpoint
