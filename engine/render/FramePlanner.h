#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

#include "engine/render/FramePlan.h"

namespace ballpoint {

class Camera;
class Graphic;
class Mesh;
class RenderWorld;
class SceneObject;

// Turns what the render world holds into a FramePlan: for each camera in depth order, the visible
// renderers of its layers (outside the view frustum skipped), grouped into instanced batches by
// mesh, texture and shader; transparent ones sorted back to front; lines built facing the camera;
// then the user interface, canvas by canvas. Keeps its scratch memory between frames.
class FramePlanner {
public:
    FramePlanner();
    ~FramePlanner();

    void Plan(const RenderWorld& world, int width, int height, const SceneLighting& lighting, FramePlan& plan);

private:
    struct Item {
        const std::shared_ptr<Mesh>* mesh = nullptr;
        const std::shared_ptr<Texture>* texture = nullptr;
        ShaderKind shader = ShaderKind::Lit;
        bool cullBackFaces = true;
        Vector4 uvScaleOffset{1, 1, 0, 0};
        Matrix4x4 model;
        Color color;
        float distance = 0;
    };
    struct InterfaceGroup {
        std::vector<Graphic*> graphics;
        int sortingOrder = 0;
        float distance = 0;
    };

    void PlanCamera(const RenderWorld& world, const Camera& camera, float aspect, FramePlan& plan);
    void CollectRenderers(const RenderWorld& world, const Camera& camera, const Matrix4x4& viewProjection);
    void CollectInterface(const RenderWorld& world, const Camera& camera);
    bool AddGraphic(Graphic& graphic, const Camera& camera);
    void Emit(const std::vector<std::size_t>& order, FramePlan& plan);
    std::shared_ptr<Mesh>& NextLineMesh();

    std::vector<Item> _items;
    std::vector<std::size_t> _opaque;
    std::vector<std::size_t> _transparent;
    std::vector<std::size_t> _interface;
    std::vector<InterfaceGroup> _groups;
    // A deque: items point at its elements, which must stay put as lines are added.
    std::deque<std::shared_ptr<Mesh>> _lineMeshes;
    std::size_t _lineMeshesUsed = 0;
    std::size_t _passFirstBatch = 0;
    std::shared_ptr<Mesh> _quad;
};

}  // namespace ballpoint
