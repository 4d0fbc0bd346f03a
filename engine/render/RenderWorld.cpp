/*
 * Keeps the process's lists of drawing components. A renderer stores its own index into
 * _renderers, which makes a repeated Add or Remove do nothing and lets removal skip the search in
 * that list. Mesh renderers are passed on to the cells and other kinds go to _lines; the remaining
 * component lists are searched on each call.
 */
#include "engine/render/RenderWorld.h"

#include <algorithm>

#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

namespace ballpoint {

namespace {

template <class T>
void AddOnce(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

template <class T>
void RemoveKeepingOrder(std::vector<T*>& list, T& item) {
    std::erase(list, &item);
}

}  // namespace

RenderWorld& RenderWorld::Current() {
    static RenderWorld world;
    return world;
}

void RenderWorld::Add(Renderer& renderer) {
    if (renderer._worldSlot != Renderer::NO_SLOT) return;
    renderer._worldSlot = _renderers.size();
    _renderers.push_back(&renderer);
    if (renderer.Kind() == RendererKind::Mesh) {
        _cells.Add(static_cast<MeshRenderer&>(renderer));
    } else {
        _lines.push_back(&renderer);
    }
}

void RenderWorld::Remove(Renderer& renderer) {
    const std::size_t slot = renderer._worldSlot;
    if (slot == Renderer::NO_SLOT) return;
    Renderer* last = _renderers.back();
    // The last renderer fills the gap: removing B from A, B, C leaves A, C, with C now at slot 1.
    // When the removed renderer is itself the last, it is given its own slot again, so NO_SLOT
    // must be written after this.
    _renderers[slot] = last;
    last->_worldSlot = slot;
    _renderers.pop_back();
    renderer._worldSlot = Renderer::NO_SLOT;
    // Only mesh renderers are linked to their material; a line's destructor gets here too, when
    // asking its kind is no longer possible.
    if (renderer._linkedMaterial) {
        _cells.Remove(static_cast<MeshRenderer&>(renderer));
    } else {
        std::erase(_lines, &renderer);
    }
}

void RenderWorld::Changed(Renderer& renderer) {
    // Changes before registration need no note, and a renderer without a linked material is not
    // one the cells keep.
    if (renderer._worldSlot == Renderer::NO_SLOT || !renderer._linkedMaterial) return;
    _cells.Changed(static_cast<MeshRenderer&>(renderer));
}

void RenderWorld::Add(Camera& camera) { AddOnce(_cameras, camera); }
void RenderWorld::Remove(Camera& camera) { RemoveKeepingOrder(_cameras, camera); }
void RenderWorld::Add(Canvas& canvas) { AddOnce(_canvases, canvas); }
void RenderWorld::Remove(Canvas& canvas) { RemoveKeepingOrder(_canvases, canvas); }
void RenderWorld::Add(Graphic& graphic) { AddOnce(_graphics, graphic); }
void RenderWorld::Remove(Graphic& graphic) { RemoveKeepingOrder(_graphics, graphic); }

}  // namespace ballpoint
