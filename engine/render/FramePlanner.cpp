/*
 * Turns the render world into a frame plan: one pass per camera, each a run of batches over one
 * shared instance array. Plan refreshes the cells and ranks their keys once, then PlanCamera
 * culls, sorts and emits for each camera. Opaque cell contents travel as blocks, copied a bucket
 * at a time; transparent contents, lines and graphics travel as items, sorted by index. Items and
 * blocks point into the world, so it must not change between collecting and emitting. The order of
 * emitting is the order of drawing.
 */
#include "engine/render/FramePlanner.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Font.h"
#include "engine/render/Image.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RectTransform.h"
#include "engine/render/RenderCells.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/TextLabel.h"
#include "engine/render/Texture.h"

namespace ballpoint {

namespace {

// The six planes of the view volume, from the rows of the GL clip matrix; inside is positive.
struct Frustum {
    Vector4 planes[6];

    // A point is in view when its clip x, y and z lie between -w and w, so w + x >= 0 is one side
    // and w - x >= 0 the other. The planes are not normalised: the tests read only signs, and
    // distance and reach grow by the same factor.
    explicit Frustum(const Matrix4x4& viewProjection) {
        const Vector4 x = viewProjection.GetRow(0), y = viewProjection.GetRow(1), z = viewProjection.GetRow(2),
                      w = viewProjection.GetRow(3);
        planes[0] = w + x;
        planes[1] = w - x;
        planes[2] = w + y;
        planes[3] = w - y;
        planes[4] = w + z;
        planes[5] = w - z;
    }

    // Reach is how far the box extends along the plane's normal. With a reach of 2, a centre at -3
    // puts the whole box behind the plane, while -1 leaves part of it in front. The test errs
    // towards drawing: a box outside near a corner of the volume can pass all six planes.
    bool Overlaps(const Bounds& bounds) const {
        for (const Vector4& plane : planes) {
            const float reach = std::abs(plane.x) * bounds.extents.x + std::abs(plane.y) * bounds.extents.y +
                                std::abs(plane.z) * bounds.extents.z;
            const float distance = plane.x * bounds.center.x + plane.y * bounds.center.y + plane.z * bounds.center.z + plane.w;
            if (distance + reach < 0) return false;
        }
        return true;
    }

    enum class Seen { Outside, Inside, Partly };
    // Overlaps with a third answer: Inside means that even the box's nearest side is in front of
    // all planes, so what it holds needs no test of its own. With a reach of 2, a centre at 3 is
    // inside and one at 1 is partly in.
    Seen Classify(const Bounds& bounds) const {
        Seen seen = Seen::Inside;
        for (const Vector4& plane : planes) {
            const float reach = std::abs(plane.x) * bounds.extents.x + std::abs(plane.y) * bounds.extents.y +
                                std::abs(plane.z) * bounds.extents.z;
            const float distance = plane.x * bounds.center.x + plane.y * bounds.center.y + plane.z * bounds.center.z + plane.w;
            if (distance + reach < 0) return Seen::Outside;
            if (distance - reach < 0) seen = Seen::Partly;
        }
        return seen;
    }
};

// Puts keys with the same shader next to each other, then the same mesh and texture. Meshes and
// textures compare by address, so the order can differ from run to run; what counts is that equal
// state ends up together.
bool KeyBefore(const RenderCells::Key& a, const RenderCells::Key& b) {
    const Vector4 u = a.uvScaleOffset, v = b.uvScaleOffset;
    return std::make_tuple(a.shader, a.mesh.get(), a.texture.get(), a.cullBackFaces, u.x, u.y, u.z, u.w) <
           std::make_tuple(b.shader, b.mesh.get(), b.texture.get(), b.cullBackFaces, v.x, v.y, v.z, v.w);
}

// Compares meshes and textures by identity: two with equal contents still make separate batches.
bool SameBatch(const DrawBatch& batch, const Mesh* mesh, const Texture* texture, ShaderKind shader, bool cull,
               Vector4 uvScaleOffset) {
    return batch.mesh.get() == mesh && batch.texture.get() == texture && batch.shader == shader &&
           batch.cullBackFaces == cull && batch.uvScaleOffset == uvScaleOffset;
}

// Starts at the parent, so a canvas does not count as being above itself.
bool HasCanvasAbove(const SceneObject& object) {
    for (const SceneObject* node = object.Parent(); node; node = node->Parent()) {
        if (node->GetComponent<Canvas>()) return true;
    }
    return false;
}

}  // namespace

// Images all use this one quad, which lets neighbours with the same texture and shader share a
// batch.
FramePlanner::FramePlanner() : _quad(PrimitiveMesh::Get(PrimitiveType::Quad)) {}

FramePlanner::~FramePlanner() = default;

void FramePlanner::Plan(RenderWorld& world, int width, int height, const SceneLighting& lighting, FramePlan& plan) {
    // Has to come before the keys and cells are read below.
    world.Cells().Refresh();
    const std::vector<RenderCells::Key>& keys = world.Cells().Keys();
    _keyOrder.clear();
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (keys[k].users > 0) _keyOrder.push_back(static_cast<int>(k));
    }
    std::sort(_keyOrder.begin(), _keyOrder.end(), [&keys](int a, int b) {
        return KeyBefore(keys[static_cast<std::size_t>(a)], keys[static_cast<std::size_t>(b)]);
    });
    // Turns the sorted order round into a rank per key, so that blocks can be sorted by one
    // integer. If keys 0 and 2 are in use and 2 sorts first, _keyOrder is {2, 0} and _keyRanks is
    // {1, 0, 0}; the 0 of the unused key 1 means nothing.
    _keyRanks.assign(keys.size(), 0);
    for (std::size_t rank = 0; rank < _keyOrder.size(); ++rank) {
        _keyRanks[static_cast<std::size_t>(_keyOrder[rank])] = static_cast<int>(rank);
    }
    plan.Clear();
    plan.width = width;
    plan.height = height;
    plan.lighting = lighting;
    // Reset per frame and not per camera, because batches of earlier cameras in this plan still
    // refer to their line meshes. The next Plan builds over those meshes, so a plan has to be
    // drawn before then.
    _lineMeshesUsed = 0;
    // A height of zero gives an aspect of 1 instead of a division by zero.
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    for (Camera* camera : Camera::AllCameras()) PlanCamera(world, *camera, aspect, plan);
}

void FramePlanner::PlanCamera(const RenderWorld& world, const Camera& camera, float aspect, FramePlan& plan) {
    CameraPass pass;
    pass.camera = camera.Id();
    pass.viewProjection = camera.ProjectionMatrix(aspect) * camera.WorldToCameraMatrix();
    pass.position = camera.GetTransform().Position();
    // The eye's offset is applied in the head's space, with a scale of one so that scaled parents
    // do not distort the view. The eye's own angles replace the camera's projection, and aspect
    // plays no part.
    if (_eye) {
        const Transform& head = camera.GetTransform();
        const Matrix4x4 eyeToWorld = Matrix4x4::TRS(head.Position(), head.Rotation(), Vector3::One()) *
                                     Matrix4x4::TRS(_eye->offsetPosition, _eye->offsetRotation, Vector3::One());
        pass.viewProjection = EyeProjectionMatrix(*_eye, camera.nearClipPlane, camera.farClipPlane) * eyeToWorld.Inverse();
        pass.position = eyeToWorld.GetPosition();
    }
    pass.clearMode = camera.clearMode;
    pass.background = camera.backgroundColor;
    pass.firstBatch = plan.batches.size();
    // Tells Emit where this pass begins, so that it does not add instances to the last batch of
    // the previous camera.
    _passFirstBatch = pass.firstBatch;

    // The lists hold indices into _items, and blocks index into _selected, so all of them are
    // emptied together.
    _items.clear();
    _opaque.clear();
    _transparent.clear();
    _interface.clear();
    _blocks.clear();
    _selected.clear();
    CollectCells(world, camera, pass.viewProjection);
    CollectLines(world, camera, pass.viewProjection);

    // These are the opaque lines only, as opaque cell contents became blocks.
    std::sort(_opaque.begin(), _opaque.end(), [this](std::size_t a, std::size_t b) {
        const Item& x = _items[a];
        const Item& y = _items[b];
        return std::make_tuple(x.shader, x.mesh->get(), x.texture ? x.texture->get() : nullptr, x.cullBackFaces) <
               std::make_tuple(y.shader, y.mesh->get(), y.texture ? y.texture->get() : nullptr, y.cullBackFaces);
    });
    // Farthest first, so that nearer surfaces blend over farther ones. Squared distances sort the
    // same way: 5 and 3 become 25 and 9. Being stable, the sort keeps ties in the order they were
    // collected.
    std::stable_sort(_transparent.begin(), _transparent.end(),
                     [this](std::size_t a, std::size_t b) { return _items[a].distance > _items[b].distance; });
    EmitBlocks(world, plan);
    Emit(_opaque, plan);
    Emit(_transparent, plan);
    CollectInterface(world, camera);
    Emit(_interface, plan);

    pass.batchCount = plan.batches.size() - pass.firstBatch;
    plan.passes.push_back(pass);
}

void FramePlanner::CollectCells(const RenderWorld& world, const Camera& camera, const Matrix4x4& viewProjection) {
    const Frustum frustum(viewProjection);
    // Distances are taken from the camera's own position even when _eye shifts the view.
    const Vector3 eye = camera.GetTransform().Position();
    const std::vector<RenderCells::Key>& keys = world.Cells().Keys();
    for (const RenderCells::Cell& cell : world.Cells().Cells()) {
        if (cell.count == 0) continue;
        // A large cell is not judged by its bounds: it counts as partly in view, so its contents
        // are tested one by one.
        const Frustum::Seen seen = cell.large ? Frustum::Seen::Partly : frustum.Classify(cell.bounds);
        if (seen == Frustum::Seen::Outside) continue;
        for (const RenderCells::Bucket& bucket : cell.buckets) {
            if (!camera.DrawsLayer(bucket.layer)) continue;
            const RenderCells::Key& key = keys[static_cast<std::size_t>(bucket.key)];
            // Transparent instances must be sorted by distance one at a time, so they cannot stay
            // together as a bucket.
            if (IsTransparent(key.shader)) {
                for (std::size_t slot = 0; slot < bucket.owners.size(); ++slot) {
                    const Bounds& bounds = bucket.bounds[slot];
                    if (seen == Frustum::Seen::Partly && !frustum.Overlaps(bounds)) continue;
                    Item item;
                    item.mesh = &key.mesh;
                    if (key.texture) item.texture = &key.texture;
                    item.shader = key.shader;
                    item.cullBackFaces = key.cullBackFaces;
                    item.uvScaleOffset = key.uvScaleOffset;
                    item.model = bucket.instances[slot].model;
                    item.color = bucket.instances[slot].color;
                    item.distance = (bounds.center - eye).SqrMagnitude();
                    _items.push_back(item);
                    _transparent.push_back(_items.size() - 1);
                }
                continue;
            }
            Block block;
            block.bucket = &bucket;
            block.rank = _keyRanks[static_cast<std::size_t>(bucket.key)];
            if (seen == Frustum::Seen::Partly) {
                block.whole = false;
                // The visible slots form a run in _selected. If it holds 7 entries and slots 1 and
                // 4 of this bucket are in view, the run starts at 7 and has a count of 2. The
                // start is an index because the vector may move as it grows.
                block.firstSelected = _selected.size();
                for (std::size_t slot = 0; slot < bucket.bounds.size(); ++slot) {
                    if (frustum.Overlaps(bucket.bounds[slot])) _selected.push_back(slot);
                }
                block.selectedCount = _selected.size() - block.firstSelected;
                // A block with nothing in view would open an empty batch in EmitBlocks.
                if (block.selectedCount == 0) continue;
            }
            _blocks.push_back(block);
        }
    }
}

void FramePlanner::CollectLines(const RenderWorld& world, const Camera& camera, const Matrix4x4& viewProjection) {
    const Frustum frustum(viewProjection);
    const Vector3 eye = camera.GetTransform().Position();
    for (Renderer* renderer : world.Lines()) {
        if (!camera.DrawsLayer(renderer->Owner().Layer())) continue;
        const auto& line = static_cast<const LineRenderer&>(*renderer);
        // A single point makes no segment.
        if (line.PositionCount() < 2) continue;
        const Bounds bounds = line.WorldBounds();
        if (!frustum.Overlaps(bounds)) continue;
        const Material& material = *renderer->SharedMaterial();
        Item item;
        item.shader = material.Shader();
        item.color = material.MainColor();
        if (material.MainTexture()) item.texture = &material.MainTexture();
        item.uvScaleOffset = {material.MainTextureScale().x, material.MainTextureScale().y, material.MainTextureOffset().x,
                              material.MainTextureOffset().y};
        // The geometry depends on the eye position, so a line seen by two cameras takes two
        // meshes.
        std::shared_ptr<Mesh>& mesh = NextLineMesh();
        line.BuildMesh(*mesh, eye);
        item.mesh = &mesh;
        item.model = Matrix4x4::Identity();
        item.cullBackFaces = false;
        item.distance = (bounds.center - eye).SqrMagnitude();
        _items.push_back(item);
        (IsTransparent(item.shader) ? _transparent : _opaque).push_back(_items.size() - 1);
    }
}

// Equal ranks mean equal keys, so blocks from different cells and layers join in one batch. Blocks
// of rank 1, 0 and 1 with 3, 2 and 4 instances give two batches: 2 instances from index 0 and 7
// from index 2, if the plan was empty.
void FramePlanner::EmitBlocks(const RenderWorld& world, FramePlan& plan) {
    std::stable_sort(_blocks.begin(), _blocks.end(), [](const Block& a, const Block& b) { return a.rank < b.rank; });
    const std::vector<RenderCells::Key>& keys = world.Cells().Keys();
    // Below any real rank, so the first block opens a batch.
    int rank = -1;
    for (const Block& block : _blocks) {
        const RenderCells::Bucket& bucket = *block.bucket;
        if (block.rank != rank) {
            rank = block.rank;
            const RenderCells::Key& key = keys[static_cast<std::size_t>(bucket.key)];
            DrawBatch batch;
            batch.mesh = key.mesh;
            batch.texture = key.texture;
            batch.shader = key.shader;
            batch.cullBackFaces = key.cullBackFaces;
            batch.uvScaleOffset = key.uvScaleOffset;
            batch.firstInstance = plan.instances.size();
            plan.batches.push_back(std::move(batch));
        }
        const std::size_t before = plan.instances.size();
        if (block.whole) {
            plan.instances.insert(plan.instances.end(), bucket.instances.begin(), bucket.instances.end());
        } else {
            for (std::size_t i = block.firstSelected; i < block.firstSelected + block.selectedCount; ++i) {
                plan.instances.push_back(bucket.instances[_selected[i]]);
            }
        }
        plan.batches.back().instanceCount += plan.instances.size() - before;
    }
}

// Gathers graphics into groups, one per outermost canvas and one per graphic outside any canvas,
// sorts the groups and turns their graphics into items. Within a group the order of the hierarchy
// walk is kept, so later graphics are drawn over earlier ones.
void FramePlanner::CollectInterface(const RenderWorld& world, const Camera& camera) {
    const Vector3 eye = camera.GetTransform().Position();
    std::size_t used = 0;
    // Groups are reused between calls to keep the capacity of their lists. The reference must not
    // be held across another call, which may add to _groups.
    const auto nextGroup = [&]() -> InterfaceGroup& {
        if (used == _groups.size()) _groups.emplace_back();
        InterfaceGroup& group = _groups[used++];
        group.graphics.clear();
        return group;
    };
    for (Canvas* canvas : world.Canvases()) {
        SceneObject& root = canvas->Owner();
        // A nested canvas is covered by the walk from the outermost one, and its own sortingOrder
        // has no effect here.
        if (HasCanvasAbove(root)) continue;
        InterfaceGroup& group = nextGroup();
        group.sortingOrder = canvas->sortingOrder;
        group.distance = (root.GetTransform().Position() - eye).SqrMagnitude();
        root.VisitHierarchy(
            [&group](SceneObject& node) {
                // Layout is applied during the walk, before AddGraphic reads rectangles and world
                // matrices further down.
                if (auto* rect = node.GetComponent<RectTransform>()) rect->ApplyLayout();
                for (Graphic* graphic : node.GetComponents<Graphic>()) {
                    if (graphic->IsActiveAndEnabled()) group.graphics.push_back(graphic);
                }
                return true;
            },
            false);
    }
    for (Graphic* graphic : world.Graphics()) {
        if (graphic->Owner().GetComponentInParent<Canvas>(true)) continue;
        InterfaceGroup& group = nextGroup();
        group.sortingOrder = 0;
        group.distance = (graphic->GetTransform().Position() - eye).SqrMagnitude();
        group.graphics.push_back(graphic);
    }
    std::vector<InterfaceGroup*> order;
    order.reserve(used);
    // Pointers are taken only now that _groups has stopped growing.
    for (std::size_t i = 0; i < used; ++i) order.push_back(&_groups[i]);
    // Higher sorting orders are drawn later, and so on top. Within one order the farther group
    // goes first: squared distances 4 and 9 at order 0 are drawn 9, then 4, before anything at
    // order 1.
    std::stable_sort(order.begin(), order.end(), [](const InterfaceGroup* a, const InterfaceGroup* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->distance > b->distance;
    });
    for (InterfaceGroup* group : order) {
        for (Graphic* graphic : group->graphics) {
            // True means that exactly one item was added, at the end of _items.
            if (AddGraphic(*graphic, camera)) _interface.push_back(_items.size() - 1);
        }
    }
}

// Returns false, with nothing added, for a graphic that would not show. The item keeps pointers to
// the shared pointers of the material, image, label or font, so these must stay in place until
// Emit has copied them.
bool FramePlanner::AddGraphic(Graphic& graphic, const Camera& camera) {
    if (!camera.DrawsLayer(graphic.Owner().Layer())) return false;
    Color color = graphic.color;
    Item item;
    item.shader = ShaderKind::UnlitTransparent;
    item.cullBackFaces = false;
    if (const auto& material = graphic.GetMaterial()) {
        color = color * material->MainColor();
        item.shader = material->Shader();
        if (material->MainTexture()) item.texture = &material->MainTexture();
    }
    // A graphic at 0.8 under a group at 0.5 is drawn at 0.4, before any material. At zero it is
    // dropped, and a label is then not asked for its mesh.
    color.a *= CanvasGroup::EffectiveAlpha(graphic.Owner());
    if (color.a <= 0.0f) return false;
    item.color = color;
    const Matrix4x4& world = graphic.GetTransform().LocalToWorldMatrix();
    if (graphic.Kind() == GraphicKind::Image) {
        auto& image = static_cast<Image&>(graphic);
        // The image's own texture wins over the material's.
        if (image.texture) item.texture = &image.texture;
        const Rect rect = graphic.LocalRect();
        const Vector2 center = rect.Center();
        item.mesh = &_quad;
        // Read from right to left: the quad is scaled to the rectangle's size, moved to its centre
        // and then placed in the world. The centre is added because a rectangle need not be
        // centred on its pivot.
        item.model = world * Matrix4x4::Translate({center.x, center.y, 0}) * Matrix4x4::Scale({rect.size.x, rect.size.y, 1});
    } else {
        auto& label = static_cast<TextLabel&>(graphic);
        const std::shared_ptr<Mesh>& mesh = label.TextMesh();
        if (!mesh || mesh->TriangleCount() == 0) return false;
        const std::shared_ptr<Font> font = label.GetFont() ? label.GetFont() : Font::Default();
        item.mesh = &mesh;
        // Replaces a texture from the material, since the label's glyphs lie in the atlas.
        item.texture = &font->Atlas();
        item.model = world;
    }
    _items.push_back(item);
    return true;
}

// Joins only neighbours, because joining across others would change the drawing order: A, A, B, A
// becomes three batches of 2, 1 and 1. An item extends the last batch if that belongs to this
// pass, ends where the instance array ends and has the same state; this can be a batch from an
// earlier Emit or EmitBlocks.
void FramePlanner::Emit(const std::vector<std::size_t>& order, FramePlan& plan) {
    for (std::size_t index : order) {
        const Item& item = _items[index];
        const Mesh* mesh = item.mesh->get();
        const Texture* texture = item.texture ? item.texture->get() : nullptr;
        if (plan.batches.size() <= _passFirstBatch || plan.batches.back().firstInstance + plan.batches.back().instanceCount != plan.instances.size() ||
            !SameBatch(plan.batches.back(), mesh, texture, item.shader, item.cullBackFaces, item.uvScaleOffset)) {
            DrawBatch batch;
            // The batch takes its own shared reference, which keeps the mesh alive for as long as
            // the plan holds it.
            batch.mesh = *item.mesh;
            if (item.texture) batch.texture = *item.texture;
            batch.shader = item.shader;
            batch.cullBackFaces = item.cullBackFaces;
            batch.uvScaleOffset = item.uvScaleOffset;
            batch.firstInstance = plan.instances.size();
            plan.batches.push_back(std::move(batch));
        }
        plan.instances.push_back({item.model, item.color});
        ++plan.batches.back().instanceCount;
    }
}

// Hands out pooled meshes in turn and makes a new one when all are taken. Items point at the
// returned shared pointer until they are emitted.
std::shared_ptr<Mesh>& FramePlanner::NextLineMesh() {
    if (_lineMeshesUsed == _lineMeshes.size()) _lineMeshes.push_back(std::make_shared<Mesh>("Line"));
    return _lineMeshes[_lineMeshesUsed++];
}

}  // namespace ballpoint
