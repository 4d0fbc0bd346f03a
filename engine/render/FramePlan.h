#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector4.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/ShaderKind.h"

namespace ballpoint {

class Mesh;
class Texture;

// One drawn copy of a mesh: where it is and its colour (material colour, alpha included).
struct DrawInstance {
    Matrix4x4 model;
    Color color;
};

// Instances that share a mesh, a texture and the shader state, drawn with one call.
struct DrawBatch {
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<const Texture> texture;  // null: plain white
    ShaderKind shader = ShaderKind::Lit;
    bool cullBackFaces = true;
    Vector4 uvScaleOffset{1, 1, 0, 0};
    std::size_t firstInstance = 0;
    std::size_t instanceCount = 0;
};

// What one camera draws, in order: opaque batches, then transparent ones back to front, then the
// user interface.
struct CameraPass {
    ObjectId camera;
    Matrix4x4 viewProjection = Matrix4x4::Identity();
    Vector3 position;
    CameraClearMode clearMode = CameraClearMode::SolidColor;
    Color background;
    std::size_t firstBatch = 0;
    std::size_t batchCount = 0;
};

// A whole frame as the backends receive it: plain data, so a null backend or a test can read what
// would be drawn. Arrays keep their capacity from frame to frame.
struct FramePlan {
    int width = 0;
    int height = 0;
    SceneLighting lighting;
    std::vector<CameraPass> passes;
    std::vector<DrawBatch> batches;
    std::vector<DrawInstance> instances;

    void Clear() {
        passes.clear();
        batches.clear();
        instances.clear();
    }
};

}  // namespace ballpoint
