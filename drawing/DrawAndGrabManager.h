#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace ballpoint {

template <class C>
class Describer;
class HandTrackingSystem;
class HoverButton;
class LineRenderer;
class Material;
class MeshRenderer;
class Prefab;
class TextLabel;

// Turns each index fingertip into a brush. While a hand presses (trigger above 0.8 with
// controllers, index pinch above requiredPinchStrengthToDraw with tracked hands, when in draw
// mode) its fingertip leaves straight segments; each becomes a piece (an instance of the current
// template, stretched between the segment's ends, in currentColor) and costs paint from the
// level's painting capacity. Nothing is drawn while the level runs, after it is finished, or with
// no paint left.
//
// A drawing lives under Root() (a child of table): one holder per segment (an empty object at the
// segment's end with a hidden line renderer recording the segment), the piece below it. Stroke
// start points are separate empty children of table.
class DrawAndGrabManager : public Component {
public:
    // Paint units per square metre of a segment's width times length.
    static constexpr float PAINT_PER_SQUARE_METRE = 50.0f * 50.0f;
    // A controller trigger draws only when strictly above this.
    static constexpr float TRIGGER_TO_DRAW = 0.8f;

    static void Describe(Describer<DrawAndGrabManager>& d);

    Ref<HandTrackingSystem> handTrackingSystem;
    Ref<TextLabel> pinchTypeText;
    Ref<TextLabel> drawingShapeText;

    // Raised once per piece, after its paint has been deducted.
    static inline Event<DrawAndGrabManager> onDraw;

    // Stroke width in metres; the draw-size slider writes it.
    float lineWidth = 0.02f;
    float LineWidth() const { return lineWidth; }
    void SetLineWidth(float width) { lineWidth = width; }

    // Parent of every segment holder; created at creation under table. Null before creation.
    Transform* Root() const { return _root.Get(); }

    Ref<Transform> table;
    // Unit cross-section, unit length along local z; root carries a DrawingSphere.
    std::shared_ptr<Prefab> capsuleTemplate;
    std::shared_ptr<Prefab> cubeTemplate;
    Ref<HoverButton> drawingShapeButton;
    Ref<HoverButton> pinchButton;
    float requiredPinchStrengthToDraw = 0.6f;
    // The shared paint material; its "_MainColor" seeds currentColor at creation.
    std::shared_ptr<Material> paintMaterial;
    // The shape of new pieces; capsuleTemplate from creation on.
    std::shared_ptr<Prefab> currentTemplate;

    // The paint colour of new pieces, shared by all drawing code; the palette writes it.
    static inline Color currentColor = Color::White();

    // The open end of each hand's stroke; empty while that hand is not drawing.
    Ref<Transform> lastDrawPointLeft;
    Ref<Transform> lastDrawPointRight;

    // With tracked hands: true = pinch draws, false = pinch grabs.
    bool drawMode = false;

    // At least one segment was drawn in this scene.
    bool DrawedSomething() const { return _drawedSomething; }
    void SetDrawedSomething(bool value) { _drawedSomething = value; }

    // Fingertip travel needed before the next segment; becomes the width at every segment.
    float minDrawDistance = 0.02f;

    // Button handlers.
    void TogglePinchMode();
    void ToggleDrawingShape();
    // Destroys every segment holder (with its piece) under Root().
    void ClearDrawing();

    static float CountPaintUsage(float width, float lineLength) { return width * PAINT_PER_SQUARE_METRE * lineLength; }

    // Adds one segment from lastDrawPoint to endPosition and returns its holder, the stroke's new
    // open end; null when lastDrawPoint no longer exists.
    Transform* DrawPoint(Ref<Transform> lastDrawPoint, Vector3 endPosition, float width);
    // Puts a piece of the current template on the segment and charges its paint.
    void AddCapsuleToLine(LineRenderer& line, Vector3 startPos, Vector3 endPos);

    // The draw pass of one frame (both hands, right first).
    void DoDrawMode();

    // Why a press would draw nothing now: None when it would draw.
    enum class Refusal { None, NoLevel, NoPaint, BallRunning, LevelFinished };
    static Refusal WhyNotDrawing();

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnEveryFrame() override;

private:
    void OnHandTrackingChange(bool handTracking);
    void UpdateDrawingShapeText();
    void UpdatePinchButtonText();
    // One hand's part of the draw pass.
    void DrawWithHand(bool pressing, Vector3 fingertip, Ref<Transform>& lastDrawPoint);
    Routine ToggleRenderer(Ref<MeshRenderer> renderer);

    Ref<Transform> _root;
    bool _drawedSomething = false;
    Subscription _handTrackingChange;
};

}  // namespace ballpoint
