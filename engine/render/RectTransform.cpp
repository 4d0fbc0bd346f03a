/*
 * Computes where a user-interface element lies within its parent's rectangle. Setters store a
 * field and run ApplyLayout, which takes the parent's GetRect and writes this object's local
 * position. Sizes are not cached: Size climbs the chain of parents on each call, so a changed
 * ancestor counts at the next layout.
 */
#include "engine/render/RectTransform.h"

#include "engine/content/Registration.h"
#include "engine/core/Transform.h"

namespace ballpoint {

void RectTransform::SetAnchorMin(Vector2 anchor) {
    _anchorMin = anchor;
    ApplyLayout();
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
    _anchorMax = anchor;
    ApplyLayout();
}

void RectTransform::SetPivot(Vector2 pivot) {
    _pivot = pivot;
    ApplyLayout();
}

// The position does not depend on the size, so the rectangle grows or shrinks about its pivot
// while the transform stays put.
void RectTransform::SetSizeDelta(Vector2 size) {
    _sizeDelta = size;
    ApplyLayout();
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    _anchoredPosition = position;
    ApplyLayout();
}

RectTransform* RectTransform::ParentRect() const {
    SceneObject* parent = Owner().Parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::Size() const {
    const RectTransform* parent = ParentRect();
    if (!parent) return _sizeDelta;
    // With a 200 x 100 parent, anchors (0, 0) and (1, 0) and sizeDelta (-20, 30), the size is 180
    // x 30.
    return Vector2::Scale(_anchorMax - _anchorMin, parent->Size()) + _sizeDelta;
}

Rect RectTransform::GetRect() const {
    const Vector2 size = Size();
    // A 100 x 40 element with pivot (0, 0.5) starts at (0, -20).
    return Rect{-Vector2::Scale(_pivot, size), size};
}

void RectTransform::ApplyLayout() {
    const RectTransform* parent = ParentRect();
    if (!parent) return;
    const Rect parentRect = parent->GetRect();
    const Vector2 anchorLow = parentRect.min + Vector2::Scale(_anchorMin, parentRect.size);
    const Vector2 anchorHigh = parentRect.min + Vector2::Scale(_anchorMax, parentRect.size);
    // For that 200 x 100 parent, centred, the anchors lie at (-100, -50) and (100, -50). Pivot
    // (0.5, 0) and anchoredPosition (0, 10) then give (0, -40).
    const Vector2 position = anchorLow + Vector2::Scale(anchorHigh - anchorLow, _pivot) + _anchoredPosition;
    Transform& transform = GetTransform();
    const Vector3 local = transform.LocalPosition();
    if (local.x != position.x || local.y != position.y) transform.SetLocalPosition({position.x, position.y, local.z});
}

// Has to match the default pivot and sizeDelta in the header.
Rect RectTransform::DefaultRect() { return Rect{{-50.0f, -50.0f}, {100.0f, 100.0f}}; }

namespace {
const ComponentRegistration<RectTransform> REGISTRATION("RectTransform");
}  // namespace

void RectTransform::Describe(Describer<RectTransform>& describer) {
    describer.Property("anchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin)
        .Property("anchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax)
        .Property("pivot", &RectTransform::Pivot, &RectTransform::SetPivot)
        .Property("sizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta)
        .Property("anchoredPosition", &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition);
}

}  // namespace ballpoint
