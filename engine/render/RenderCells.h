#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector4.h"
#include "engine/render/FramePlan.h"
#include "engine/render/ShaderKind.h"

namespace ballpoint {

class Material;
class Mesh;
class MeshRenderer;
class Texture;

// The mesh renderers as the frame planner keeps them from frame to frame: each one's drawn
// instance, world box and draw key, filed in cells of a world grid and, within a cell, in buckets
// of one draw key and layer. A renderer is looked at again only when it changed (its transform,
// its material, its mesh, or its object's layer); a frame reads whole buckets of the cells in
// view. Objects larger than a cell go in a cell of their own that is tested one by one.
class RenderCells {
public:
    static constexpr float CELL_SIZE = 0.5f;
    static constexpr int NO_INDEX = -1;

    // What one draw call shares.
    struct Key {
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Texture> texture;  // null: plain white
        ShaderKind shader = ShaderKind::Lit;
        bool cullBackFaces = true;
        Vector4 uvScaleOffset{1, 1, 0, 0};
        std::uint64_t meshVersion = 0;  // the mesh's version when the boxes were made
        int users = 0;
    };
    struct Bucket {
        int key = NO_INDEX;
        int layer = 0;
        std::vector<DrawInstance> instances;
        std::vector<Bounds> bounds;
        std::vector<MeshRenderer*> owners;
    };
    struct Cell {
        std::uint64_t coordinates = 0;
        bool large = false;
        std::size_t count = 0;
        // Grows with what is filed in it; forgotten when the cell empties.
        Bounds bounds;
        std::vector<Bucket> buckets;
    };

    RenderCells();
    ~RenderCells();

    void Add(MeshRenderer& renderer);
    void Remove(MeshRenderer& renderer);
    // Files the renderer anew at the next Refresh.
    void Changed(MeshRenderer& renderer);
    // Brings what changed since the last call up to date.
    void Refresh();

    const std::vector<Cell>& Cells() const { return _cells; }
    const std::vector<Key>& Keys() const { return _keys; }
    // Renderers drawn from the cells, and those looked at by the last Refresh.
    std::size_t Count() const { return _count; }
    std::size_t LastRefreshed() const { return _lastRefreshed; }

private:
    void File(MeshRenderer& renderer);
    void Unfile(MeshRenderer& renderer);
    int CellFor(const Bounds& bounds);
    int KeyFor(const MeshRenderer& renderer, const Material& material);
    void Release(int key);
    void CheckLayersAndMeshes();

    std::vector<Cell> _cells;
    std::unordered_map<std::uint64_t, int> _cellIndex;
    std::vector<Key> _keys;
    std::vector<MeshRenderer*> _changed;
    std::size_t _count = 0;
    std::size_t _lastRefreshed = 0;
    std::uint64_t _layerChangesSeen = 0;
};

}  // namespace ballpoint
