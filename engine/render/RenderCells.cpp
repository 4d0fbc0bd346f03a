/*
 * Keeps mesh renderers sorted for drawing, first by cubic cell of space, then into buckets that
 * share a layer and a key of mesh, texture, shader and uv transform. Add files a renderer at once;
 * later changes are only queued by Changed and carried out by Refresh, which has to run before the
 * buckets are read. A renderer stores its own cell, bucket, slot and queue position, so it can be
 * taken out without a search. Raw pointers to renderers are held here, so Remove has to come
 * before a renderer is destroyed.
 */
#include "engine/render/RenderCells.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace ballpoint {

namespace {

// Index of the cell the constructor makes first, for boxes too big or too far out for the grid.
// Cells are not erased, so indices stay valid.
constexpr int LARGE_CELL = 0;
// Packed coordinates fill 63 bits, so a value with the top bit set cannot be a real cell's.
constexpr std::uint64_t LARGE_COORDINATES = ~std::uint64_t{0};
// Cell coordinates are packed in 21 bits each.
constexpr float MAX_CELL_REACH = RenderCells::CELL_SIZE * static_cast<float>(1 << 19);

// Floor keeps cells -1 and 0 apart, where a plain cast would merge them. Adding 2^20 makes the
// number positive: cell -1 packs as 1048575, cell 0 as 1048576. CellFor admits less than 2^19
// cells either way, so the result fits its 21 bits.
std::uint64_t Coordinates(Vector3 point) {
    const auto pack = [](float value) {
        const auto cell = static_cast<std::int64_t>(std::floor(value / RenderCells::CELL_SIZE));
        return static_cast<std::uint64_t>(cell + (1 << 20)) & 0x1FFFFF;
    };
    return pack(point.x) | (pack(point.y) << 21) | (pack(point.z) << 42);
}

// Comparing addresses is enough because a key in use owns its mesh and texture, so neither address
// can pass to another object meanwhile. Keys without users are free slots and do not match.
bool SameKey(const RenderCells::Key& key, const Mesh* mesh, const Texture* texture, ShaderKind shader, Vector4 uv) {
    return key.users > 0 && key.mesh.get() == mesh && key.texture.get() == texture && key.shader == shader &&
           key.cullBackFaces && key.uvScaleOffset == uv;
}

// Scale in x and y, offset in z and w. The comparison is exact, so materials that differ only in
// tiling get separate keys.
Vector4 UvOf(const Material& material) {
    return {material.MainTextureScale().x, material.MainTextureScale().y, material.MainTextureOffset().x,
            material.MainTextureOffset().y};
}

}  // namespace

RenderCells::RenderCells() {
    Cell large;
    large.coordinates = LARGE_COORDINATES;
    large.large = true;
    _cells.push_back(std::move(large));
}

RenderCells::~RenderCells() = default;

// The watcher is added before filing, because the pose read in File is what arms it. Remove undoes
// these steps in reverse.
void RenderCells::Add(MeshRenderer& renderer) {
    renderer.LinkMaterial();
    renderer.GetTransform().AddWatcher(renderer);
    File(renderer);
}

void RenderCells::Remove(MeshRenderer& renderer) {
    if (renderer._changedSlot != NO_INDEX) {
        const auto slot = static_cast<std::size_t>(renderer._changedSlot);
        // The last entry fills the gap. If this renderer is itself the last, its slot is written
        // back here, so NO_INDEX has to be set afterwards.
        _changed[slot] = _changed.back();
        _changed[slot]->_changedSlot = static_cast<int>(slot);
        _changed.pop_back();
        renderer._changedSlot = NO_INDEX;
    }
    Unfile(renderer);
    renderer.GetTransform().RemoveWatcher(renderer);
    renderer.UnlinkMaterial();
}

// A renderer is queued once however often it changes between refreshes; its stored slot tells that
// it is waiting.
void RenderCells::Changed(MeshRenderer& renderer) {
    if (renderer._changedSlot != NO_INDEX) return;
    renderer._changedSlot = static_cast<int>(_changed.size());
    _changed.push_back(&renderer);
}

void RenderCells::Refresh() {
    // Runs first so that the renderers it queues are filed in this same pass.
    CheckLayersAndMeshes();
    _lastRefreshed = _changed.size();
    // Filing reads the pose, which re-arms the watcher; a change made meanwhile queues it again.
    std::vector<MeshRenderer*> changed;
    changed.swap(_changed);
    // All slots are cleared before any filing. A renderer with a stale slot would be taken as
    // queued by Changed, and its new change would be lost.
    for (MeshRenderer* renderer : changed) renderer->_changedSlot = NO_INDEX;
    for (MeshRenderer* renderer : changed) File(*renderer);
    changed.clear();
    // Hands the emptied vector's memory back for the next frame, unless changes came in meanwhile,
    // which the swap would throw away.
    if (_changed.empty()) _changed.swap(changed);
}

void RenderCells::CheckLayersAndMeshes() {
    // The counter spares the walk over all filed renderers while no layer has changed. Changed
    // only appends to the queue, so the buckets stay put during the walk.
    if (SceneObject::LayerChanges() != _layerChangesSeen) {
        _layerChangesSeen = SceneObject::LayerChanges();
        for (const Cell& cell : _cells) {
            for (const Bucket& bucket : cell.buckets) {
                for (MeshRenderer* owner : bucket.owners) {
                    if (owner->Owner().Layer() != bucket.layer) Changed(*owner);
                }
            }
        }
    }
    for (std::size_t k = 0; k < _keys.size(); ++k) {
        Key& key = _keys[k];
        // The user count is tested first because a free key has no mesh to ask. A new version can
        // mean other bounds or no triangles left, so the key's renderers are filed again.
        if (key.users == 0 || key.mesh->Version() == key.meshVersion) continue;
        key.meshVersion = key.mesh->Version();
        for (const Cell& cell : _cells) {
            for (const Bucket& bucket : cell.buckets) {
                if (bucket.key != static_cast<int>(k)) continue;
                for (MeshRenderer* owner : bucket.owners) Changed(*owner);
            }
        }
    }
}

// Files a new renderer or refiles a known one. If cell, key and layer are unchanged, its entry is
// overwritten in place; otherwise it leaves its old bucket and joins another.
void RenderCells::File(MeshRenderer& renderer) {
    const std::shared_ptr<Mesh>& mesh = renderer.GetMesh();
    if (!mesh || mesh->TriangleCount() == 0) {
        Unfile(renderer);
        (void)renderer.GetTransform().LocalToWorldMatrix();  // re-arms the watcher all the same
        return;
    }
    const Material& material = *renderer.SharedMaterial();
    const Bounds bounds = renderer.WorldBounds();
    // The colour travels with the instance and is not part of the key, so renderers that differ
    // only in colour share a bucket.
    const DrawInstance instance{renderer.GetTransform().LocalToWorldMatrix(), material.MainColor()};
    const int layer = renderer.Owner().Layer();
    // May be a fresh key with no users yet, which the next KeyFor call could give away; it is
    // claimed below before anything else happens.
    const int key = KeyFor(renderer, material);
    const int cellIndex = CellFor(bounds);

    if (renderer._cell == cellIndex) {
        Bucket& bucket = _cells[static_cast<std::size_t>(cellIndex)].buckets[static_cast<std::size_t>(renderer._bucket)];
        if (bucket.key == key && bucket.layer == layer) {
            const auto slot = static_cast<std::size_t>(renderer._slot);
            bucket.instances[slot] = instance;
            bucket.bounds[slot] = bounds;
            // The cell's box only grows while the cell is occupied. It may be larger than its
            // contents but still encloses them.
            _cells[static_cast<std::size_t>(cellIndex)].bounds.Encapsulate(bounds);
            return;
        }
    }
    // Held while the renderer leaves its old bucket, whose key this may be, with this renderer its
    // last user: letting go of it there would empty the key under the new bucket.
    ++_keys[static_cast<std::size_t>(key)].users;
    Unfile(renderer);
    // Looked up only now: CellFor may have reallocated the cells, and Unfile may have moved or
    // removed buckets in this one.
    Cell& cell = _cells[static_cast<std::size_t>(cellIndex)];
    auto found = std::find_if(cell.buckets.begin(), cell.buckets.end(),
                              [&](const Bucket& bucket) { return bucket.key == key && bucket.layer == layer; });
    if (found == cell.buckets.end()) {
        Bucket bucket;
        bucket.key = key;
        bucket.layer = layer;
        cell.buckets.push_back(std::move(bucket));
        found = cell.buckets.end() - 1;
    }
    Bucket& bucket = *found;
    renderer._cell = cellIndex;
    renderer._bucket = static_cast<int>(found - cell.buckets.begin());
    // The three lists run in parallel, so this slot is valid in all of them.
    renderer._slot = static_cast<int>(bucket.owners.size());
    bucket.instances.push_back(instance);
    bucket.bounds.push_back(bounds);
    bucket.owners.push_back(&renderer);
    // The first box replaces the empty cell's default one, which would otherwise be included in
    // the bounds.
    if (cell.count++ == 0) {
        cell.bounds = bounds;
    } else {
        cell.bounds.Encapsulate(bounds);
    }
    ++_count;
}

void RenderCells::Unfile(MeshRenderer& renderer) {
    if (renderer._cell == NO_INDEX) return;
    Cell& cell = _cells[static_cast<std::size_t>(renderer._cell)];
    const auto bucketIndex = static_cast<std::size_t>(renderer._bucket);
    Bucket& bucket = cell.buckets[bucketIndex];
    const auto slot = static_cast<std::size_t>(renderer._slot);
    const std::size_t last = bucket.owners.size() - 1;
    // The last entry moves into the gap and its owner learns the new slot: taking slot 2 out of 5
    // moves entry 4 to 2.
    if (slot != last) {
        bucket.instances[slot] = bucket.instances[last];
        bucket.bounds[slot] = bucket.bounds[last];
        bucket.owners[slot] = bucket.owners[last];
        bucket.owners[slot]->_slot = static_cast<int>(slot);
    }
    bucket.instances.pop_back();
    bucket.bounds.pop_back();
    bucket.owners.pop_back();
    Release(bucket.key);
    if (bucket.owners.empty()) {
        // A freed key may come back as another one: no bucket keeps an empty key.
        if (bucketIndex + 1 != cell.buckets.size()) {
            // The last bucket takes this one's place, so its renderers need their bucket index
            // corrected.
            cell.buckets[bucketIndex] = std::move(cell.buckets.back());
            for (MeshRenderer* owner : cell.buckets[bucketIndex].owners) owner->_bucket = static_cast<int>(bucketIndex);
        }
        cell.buckets.pop_back();
    }
    // An emptied cell stays in the list and the index, ready for the next renderer there.
    if (--cell.count == 0) cell.bounds = Bounds{};
    renderer._cell = NO_INDEX;
    renderer._bucket = NO_INDEX;
    renderer._slot = NO_INDEX;
    --_count;
}

// Chooses by the box's centre, so a box may reach out of its cell by up to half a cell. A longest
// side of exactly CELL_SIZE still qualifies; anything larger goes to the large cell.
int RenderCells::CellFor(const Bounds& bounds) {
    const Vector3 size = bounds.extents * 2.0f;
    if (!(std::max({size.x, size.y, size.z}) <= CELL_SIZE)) return LARGE_CELL;
    // Far out (or not a number): no cell coordinates to be had, tested one by one instead.
    const Vector3 c = bounds.center;
    if (!(std::max({std::fabs(c.x), std::fabs(c.y), std::fabs(c.z)}) < MAX_CELL_REACH)) return LARGE_CELL;
    const std::uint64_t coordinates = Coordinates(bounds.center);
    if (const auto found = _cellIndex.find(coordinates); found != _cellIndex.end()) return found->second;
    Cell cell;
    cell.coordinates = coordinates;
    // Can move the existing cells in memory, so callers get an index and not a reference.
    _cells.push_back(std::move(cell));
    const int index = static_cast<int>(_cells.size() - 1);
    _cellIndex.emplace(coordinates, index);
    return index;
}

int RenderCells::KeyFor(const MeshRenderer& renderer, const Material& material) {
    const Mesh* mesh = renderer.GetMesh().get();
    const Texture* texture = material.MainTexture().get();
    const Vector4 uv = UvOf(material);
    int free = NO_INDEX;
    for (std::size_t k = 0; k < _keys.size(); ++k) {
        // The search runs through all keys before a free one is used, because a match may come
        // after the first gap.
        if (SameKey(_keys[k], mesh, texture, material.Shader(), uv)) return static_cast<int>(k);
        if (_keys[k].users == 0 && free == NO_INDEX) free = static_cast<int>(k);
    }
    if (free == NO_INDEX) {
        _keys.emplace_back();
        free = static_cast<int>(_keys.size() - 1);
    }
    Key& key = _keys[static_cast<std::size_t>(free)];
    key.mesh = renderer.GetMesh();
    key.texture = material.MainTexture();
    key.shader = material.Shader();
    key.cullBackFaces = true;
    key.uvScaleOffset = uv;
    // Recorded now, so the next check does not take the current version for a change.
    key.meshVersion = key.mesh->Version();
    key.users = 0;
    return free;
}

// The last user's departure lets go of the mesh and texture. The slot itself stays for KeyFor to
// reuse, since buckets refer to keys by index.
void RenderCells::Release(int index) {
    Key& key = _keys[static_cast<std::size_t>(index)];
    if (--key.users > 0) return;
    key.mesh.reset();
    key.texture.reset();
}

}  // namespace ballpoint
