// Feeds arbitrary bytes to the mesh reader as an OBJ file: a mesh or one error line.
#include <sstream>

#include "engine/render/ObjMeshReader.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream input{std::string(ballpoint::InputText(data, size))};
    const auto mesh = ballpoint::ObjMeshReader::Read(input, "mesh.obj");
    if (!mesh) ballpoint::RequireOneLine(mesh.ErrorMessage());
    return 0;
}
