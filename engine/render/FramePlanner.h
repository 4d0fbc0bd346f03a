#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

#include "engine/render/EyeView.h"
#include "engine/render/FramePlan.h"
#include "engine/render/RenderCells.h"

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
//
// Mesh renderers come from the render world's cells: only those that changed are looked at, and
// the view test goes cell by cell, then, in cells the view's edge crosses, renderer by renderer;
// opaque ones are copied a bucket at a time, one batch per draw key.
class FramePlanner {
public:
    FramePlanner();
    ~FramePlanner();

    void Plan(RenderWorld& world, int width, int height, const SceneLighting& lighting, FramePlan& plan);
    // Plans that follow draw every camera as seen by this eye (null: by the camera itself). The
    // eye is kept until the next call.
    void SetEye(const EyeView* eye) { _eye = eye; }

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
    // Part of a cell's bucket in view: all of it, or the slots listed in _selected.
    struct Block {
        const RenderCells::Bucket* bucket = nullptr;
        int rank = 0;
        bool whole = true;
        std::size_t firstSelected = 0;
        std::size_t selectedCount = 0;
    };
    struct InterfaceGroup {
        std::vector<Graphic*> graphics;
        int sortingOrder = 0;
        float distance = 0;
    };

    void PlanCamera(const RenderWorld& world, const Camera& camera, float aspect, FramePlan& plan);
    void CollectCells(const RenderWorld& world, const Camera& camera, const Matrix4x4& viewProjection);
    void CollectLines(const RenderWorld& world, const Camera& camera, const Matrix4x4& viewProjection);
    void EmitBlocks(const RenderWorld& world, FramePlan& plan);
    void CollectInterface(const RenderWorld& world, const Camera& camera);
    bool AddGraphic(Graphic& graphic, const Camera& camera);
    void Emit(const std::vector<std::size_t>& order, FramePlan& plan);
    std::shared_ptr<Mesh>& NextLineMesh();

    std::vector<Item> _items;
    std::vector<Block> _blocks;
    std::vector<std::size_t> _selected;
    std::vector<int> _keyRanks;
    std::vector<int> _keyOrder;
    std::vector<std::size_t> _opaque;
    std::vector<std::size_t> _transparent;
    std::vector<std::size_t> _interface;
    std::vector<InterfaceGroup> _groups;
    // A deque: items point at its elements, which must stay put as lines are added.
    std::deque<std::shared_ptr<Mesh>> _lineMeshes;
    std::size_t _lineMeshesUsed = 0;
    std::size_t _passFirstBatch = 0;
    std::shared_ptr<Mesh> _quad;
    const EyeView* _eye = nullptr;
};

}  // namespace ballpoint
