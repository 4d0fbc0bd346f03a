#pragma once

#include <filesystem>
#include <ostream>

#include "engine/core/Result.h"

namespace ballpoint {

class Mesh;

// Writes a mesh as Wavefront OBJ in the usual right-handed convention (z negated, winding
// reversed), so ObjMeshReader reads back the same mesh.
class ObjMeshWriter {
public:
    static void Write(const Mesh& mesh, std::ostream& output);
    static Result<void> Save(const Mesh& mesh, const std::filesystem::path& path);
};

}  // namespace ballpoint
