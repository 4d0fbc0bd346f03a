/*
 * Shows two cues for each index fingertip: a line down to the surface below it and a box around
 * the small thing it touches. OnCreated makes a pair of lines per hand, and OnEveryFrame then only
 * enables, disables and reshapes them. FindTouched picks the target, Outline draws it, and the
 * result stays in _touched for callers of Touched until the next frame. Hand index 0 is left and 1
 * is right in all the arrays.
 */
#include "ui/FingertipCues.h"

#include "engine/content/Registration.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "input/ControllerHand.h"
#include "rig/PlayerVR.h"
#include "ui/HoverButton.h"

namespace ballpoint {

namespace {
const ComponentRegistration<FingertipCues> REGISTRATION("FingertipCues");

constexpr ControllerHand HANDS[2] = {ControllerHand::Left, ControllerHand::Right};
// Larger things under the fingertip (table tops, course floors) are not outlined.
constexpr float MAXIMUM_HIGHLIGHT_EXTENT = 0.12f;

// Hand colliders are left out so that the fingertip does not find its own hand, and IGNORE_RAYCAST
// because the cue lines themselves are on that layer.
std::uint32_t SolidLayers() {
    return Layers::ALL & ~Layers::MaskOf(Layers::HAND_COLLIDERS) & ~Layers::MaskOf(Layers::UI) &
           ~Layers::MaskOf(Layers::IGNORE_RAYCAST);
}

}  // namespace

void FingertipCues::Describe(Describer<FingertipCues>& describer) {
    describer.Field("touchRadius", &FingertipCues::touchRadius)
        .Field("dropDistance", &FingertipCues::dropDistance)
        .Field("dropColor", &FingertipCues::dropColor)
        .Field("highlightColor", &FingertipCues::highlightColor);
}

// An index other than 0 or 1 gives null instead of reading past the array.
const Renderer* FingertipCues::Touched(int hand) const { return hand == 0 || hand == 1 ? _touched[hand].Get() : nullptr; }

const LineRenderer* FingertipCues::DropLine(int hand) const { return hand == 0 || hand == 1 ? _drop[hand].Get() : nullptr; }

// The line starts disabled, so nothing is drawn until OnEveryFrame has given it positions.
LineRenderer& FingertipCues::MakeLine(const char* name, Color color, float width) {
    SceneObject& object = SceneObject::Create(name, &GetTransform());
    object.SetLayer(Layers::IGNORE_RAYCAST);
    LineRenderer& line = object.AddComponent<LineRenderer>();
    line.startWidth = line.endWidth = width;
    line.startColor = line.endColor = color;
    line.SetEnabled(false);
    return line;
}

void FingertipCues::OnCreated() {
    for (int hand = 0; hand < 2; ++hand) {
        // The colours are passed by value as the lines are made, so changing dropColor or
        // highlightColor later does not recolour them.
        _drop[hand] = &MakeLine("Drop Line", dropColor, 0.0015f);
        _outline[hand] = &MakeLine("Touch Outline", highlightColor, 0.003f);
    }
}

// Hovered buttons come first and have no size limit; a button without a renderer is passed over.
// Otherwise the first small enough shape in the order of the overlap results wins, which need not
// be the nearest. Null means that nothing is to be outlined.
Renderer* FingertipCues::FindTouched(const Transform& fingertip, Vector3 tip) const {
    for (const HoverButton* button : HoverButton::HoveredButtons()) {
        if (button->hoveredTransform.Get() != &fingertip) continue;  // the other hand's
        if (Renderer* cap = button->Owner().GetComponentInChildren<Renderer>()) return cap;
    }
    for (const Collider* collider : Physics::OverlapSphere(tip, touchRadius, SolidLayers(), QueryTriggers::Ignore)) {
        Renderer* shape = collider->Owner().GetComponentInChildren<Renderer>();
        // Table tops and course floors are under the fingertip all the time: only small things light up.
        if (!shape) continue;
        const Vector3 size = shape->WorldBounds().extents;
        // One long axis is enough to rule a shape out: extents of 0.1, 0.1, 0.1 pass, while 0.05,
        // 0.05, 0.3 do not.
        if (size.x <= MAXIMUM_HIGHLIGHT_EXTENT && size.y <= MAXIMUM_HIGHLIGHT_EXTENT && size.z <= MAXIMUM_HIGHLIGHT_EXTENT) return shape;
    }
    return nullptr;
}

// Draws the target's world bounds, so the box stays aligned with the world axes even if the object
// is turned. The path runs round the bottom, up one upright, then round the top, dipping down and
// back at the other three corners: 15 segments for 12 edges. A null target just hides the line.
void FingertipCues::Outline(LineRenderer& line, const Renderer* target) {
    line.SetEnabled(target != nullptr);
    if (!target) return;
    const Bounds bounds = target->WorldBounds();
    // The box is grown by 0.003 on each side to keep the line off the surface; a shape 0.1 wide
    // gets a box 0.106 wide.
    const Vector3 a = bounds.Min() - Vector3::One() * 0.003f;
    const Vector3 b = bounds.Max() + Vector3::One() * 0.003f;
    // Every edge of the box, as one line that goes over a few of them twice.
    line.SetPositions({{a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, a.y, b.z}, {a.x, a.y, b.z}, {a.x, a.y, a.z},
                       {a.x, b.y, a.z}, {b.x, b.y, a.z}, {b.x, a.y, a.z}, {b.x, b.y, a.z}, {b.x, b.y, b.z},
                       {b.x, a.y, b.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}, {a.x, a.y, b.z}, {a.x, b.y, b.z},
                       {a.x, b.y, a.z}});
}

void FingertipCues::OnEveryFrame() {
    const PlayerVR* player = PlayerVR::Instance();
    for (int hand = 0; hand < 2; ++hand) {
        LineRenderer* drop = _drop[hand].Get();
        LineRenderer* outline = _outline[hand].Get();
        // Both lines are needed below, so a hand that has lost either one is skipped.
        if (!drop || !outline) continue;
        const Transform* fingertip = player ? player->GetIndexTipTransform(HANDS[hand]) : nullptr;
        // Without a player or a fingertip both cues go off, and _touched is cleared too so that
        // Touched does not go on reporting an old target.
        if (!fingertip) {
            drop->SetEnabled(false);
            outline->SetEnabled(false);
            _touched[hand].Reset();
            continue;
        }
        const Vector3 tip = player->GetIndexTipPosition(HANDS[hand]);
        RaycastHit hit;
        // Triggers are ignored, so the line goes through them to the first solid surface within
        // dropDistance. The hit is used only when the ray found something; otherwise the line is
        // hidden and keeps its old points.
        const bool below = Physics::Raycast(tip, Vector3::Down(), hit, dropDistance, SolidLayers(), QueryTriggers::Ignore);
        drop->SetEnabled(below);
        if (below) drop->SetPositions({tip, hit.point});
        // The fingertip's Transform is passed along with the position because hovered buttons are
        // matched to a hand by that very object.
        Renderer* touched = FindTouched(*fingertip, tip);
        _touched[hand] = touched;
        Outline(*outline, touched);
    }
}

}  // namespace ballpoint
