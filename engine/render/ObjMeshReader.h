#pragma once

#include <filesystem>
#include <istream>
#include <memory>
#include <string>

#include "engine/core/Result.h"
#include "engine/render/Mesh.h"

namespace ballpoint {

// Wavefront OBJ geometry: positions, texture coordinates, normals and polygon faces (fanned into
// triangles; negative indices count from the end). Materials, groups and smoothing are ignored.
// OBJ files are right-handed with counter-clockwise front faces, as exporters write them: z is
// negated and the winding reversed on the way in. Without normals in the file they are computed.
class ObjMeshReader {
public:
    static Result<std::shared_ptr<Mesh>> Load(const std::filesystem::path& path);
    // `sourceName` names the input in error messages ("file:line: ...").
    static Result<std::shared_ptr<Mesh>> Read(std::istream& input, const std::string& sourceName);
};

}  // namespace ballpoint
