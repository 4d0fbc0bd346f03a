#pragma once

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/render/Rect.h"

namespace ballpoint {

// The rectangle of a user-interface element, beside its transform. Anchors are fractions of the
// parent's rectangle (the parent object's RectTransform); the pivot is the point of this rectangle,
// as a fraction of its size, that sits at the transform's origin. Its size is the anchors' span of
// the parent plus sizeDelta; its pivot lies at the anchors' reference point plus anchoredPosition.
// Layout writes the transform's local x and y (z is left alone); an element whose parent has no
// RectTransform (a canvas's root) keeps the local position it was given.
class RectTransform final : public Component {
public:
    // Its authored fields, for content files.
    static void Describe(Describer<RectTransform>& describer);

    RectTransform() = default;

    Vector2 AnchorMin() const { return _anchorMin; }
    Vector2 AnchorMax() const { return _anchorMax; }
    Vector2 Pivot() const { return _pivot; }
    Vector2 SizeDelta() const { return _sizeDelta; }
    Vector2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchorMin(Vector2 anchor);
    void SetAnchorMax(Vector2 anchor);
    void SetPivot(Vector2 pivot);
    void SetSizeDelta(Vector2 size);
    void SetAnchoredPosition(Vector2 position);

    // Width and height in local units.
    Vector2 Size() const;
    // The rectangle in the object's own local plane, relative to its transform's origin.
    Rect GetRect() const;
    // The parent object's RectTransform, or nullptr.
    RectTransform* ParentRect() const;

    // Places the transform from the anchors in the parent's rectangle (done again before drawing).
    void ApplyLayout();

    // The rectangle of a user-interface element with no RectTransform: the defaults of one.
    static Rect DefaultRect();

private:
    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100.0f, 100.0f};
    Vector2 _anchoredPosition{0.0f, 0.0f};
};

}  // namespace ballpoint
