/*
 * Runs the drawing pass each frame: it checks that the level allows drawing, reads how hard each
 * hand presses, and lets a pressing fingertip extend its own stroke. A stroke is a chain in which
 * the first press drops an empty start object and each new segment's holder becomes the start of
 * the next, so one reference per hand is all that carries over between frames. Adding a segment
 * builds the line record, then the visible piece, then takes the paint from the level and raises
 * the draw event. The two button handlers change mode and shape and refresh the matching label.
 */
#include "drawing/DrawAndGrabManager.h"

#include "drawing/DrawingSphere.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Prefab.h"
#include "engine/content/Registration.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "flow/LevelManager.h"
#include "handtracking/HandTrackingSystem.h"
#include "input/InputBridge.h"
#include "rig/PlayerVR.h"
#include "ui/HoverButton.h"

namespace ballpoint {

namespace {

const ComponentRegistration<DrawAndGrabManager> REGISTRATION("DrawAndGrabManager");

constexpr const char* CAPSULE_LABEL = "\u25CF";
constexpr const char* CUBE_LABEL = "\u25A0";
constexpr int LINE_CAP_VERTICES = 5;

}  // namespace

// currentTemplate and currentColor are not listed: OnCreated sets them from capsuleTemplate and
// paintMaterial, so those two must be filled in before it runs.
void DrawAndGrabManager::Describe(Describer<DrawAndGrabManager>& d) {
    d.Field("handTrackingSystem", &DrawAndGrabManager::handTrackingSystem)
        .Field("pinchTypeText", &DrawAndGrabManager::pinchTypeText)
        .Field("drawingShapeText", &DrawAndGrabManager::drawingShapeText)
        .Field("lineWidth", &DrawAndGrabManager::lineWidth)
        .Field("table", &DrawAndGrabManager::table)
        .Field("capsuleTemplate", &DrawAndGrabManager::capsuleTemplate)
        .Field("cubeTemplate", &DrawAndGrabManager::cubeTemplate)
        .Field("drawingShapeButton", &DrawAndGrabManager::drawingShapeButton)
        .Field("pinchButton", &DrawAndGrabManager::pinchButton)
        .Field("requiredPinchStrengthToDraw", &DrawAndGrabManager::requiredPinchStrengthToDraw)
        .Field("paintMaterial", &DrawAndGrabManager::paintMaterial)
        .Field("drawMode", &DrawAndGrabManager::drawMode)
        .Field("minDrawDistance", &DrawAndGrabManager::minDrawDistance)
        .Method("TogglePinchMode", &DrawAndGrabManager::TogglePinchMode)
        .Method("ToggleDrawingShape", &DrawAndGrabManager::ToggleDrawingShape)
        .Method("ClearDrawing", &DrawAndGrabManager::ClearDrawing);
}

void DrawAndGrabManager::OnCreated() {
    SceneObject& root = SceneObject::Create("Drawing");
    root.GetTransform().SetParent(table.Get(), true);
    _root = &root.GetTransform();

    // Must come before the label update, which compares currentTemplate with capsuleTemplate to
    // pick its symbol.
    currentTemplate = capsuleTemplate;
    UpdateDrawingShapeText();
    UpdatePinchButtonText();

    // The buttons may outlive this manager.
    if (HoverButton* button = drawingShapeButton.Get()) {
        button->onButtonDown.AddListener(*this, &DrawAndGrabManager::ToggleDrawingShape);
    }
    if (HoverButton* button = pinchButton.Get()) button->onButtonDown.AddListener(*this, &DrawAndGrabManager::TogglePinchMode);

    // The colour is static, so without a paint material it keeps whatever value it last had, even
    // from an earlier manager.
    if (paintMaterial) currentColor = paintMaterial->GetColor(Material::MAIN_COLOR);
}

void DrawAndGrabManager::OnEnabled() {
    // The callback captures this, so the subscription has to be dropped in OnDisabled.
    _handTrackingChange = HandTrackingSystem::onHandTrackingChange.Subscribe(
        [this](bool handTracking) { OnHandTrackingChange(handTracking); });
}

void DrawAndGrabManager::OnDisabled() { _handTrackingChange.Reset(); }

// Closes both strokes whichever way tracking changed. A hand that is still pressing then begins a
// new stroke, instead of a segment joining the fingertip's positions before and after the switch.
void DrawAndGrabManager::OnHandTrackingChange(bool) {
    lastDrawPointLeft.Reset();
    lastDrawPointRight.Reset();
}

void DrawAndGrabManager::OnEveryFrame() {
    const HandTrackingSystem* handTracking = handTrackingSystem.Get();
    // drawMode matters only while hands are tracked; with controllers, or with no hand tracking
    // system at all, the pass always runs.
    if (drawMode || !handTracking || !handTracking->IsHandTracking) DoDrawMode();
}

// The order decides which reason is given when several apply: a level both started and completed
// reports LevelFinished, not BallRunning.
DrawAndGrabManager::Refusal DrawAndGrabManager::WhyNotDrawing() {
    const LevelManager* level = LevelManager::Instance();
    if (!level) return Refusal::NoLevel;
    if (level->levelCompleted) return Refusal::LevelFinished;
    if (level->levelStarted) return Refusal::BallRunning;
    if (level->paintingCapacity <= 0) return Refusal::NoPaint;
    return Refusal::None;
}

void DrawAndGrabManager::DoDrawMode() {
    if (WhyNotDrawing() != Refusal::None) return;
    const PlayerVR* player = PlayerVR::Instance();
    if (!player) return;

    const HandTrackingSystem* handTracking = handTrackingSystem.Get();
    const bool tracked = handTracking && handTracking->IsHandTracking;
    // Left null while hands are tracked, so triggers are ignored then. With controllers, a missing
    // bridge simply counts as not pressing.
    const InputBridge* input = tracked ? nullptr : InputBridge::Instance();
    const float required = requiredPinchStrengthToDraw;

    const bool rightPressing = tracked ? handTracking->RightIndexPinchStrength > required
                                       : input && input->RightTrigger > TRIGGER_TO_DRAW;
    // The right hand's segment is charged before the left hand is handled, so when paint is short
    // the right hand gets it.
    DrawWithHand(rightPressing, player->GetIndexTipPosition(ControllerHand::Right), lastDrawPointRight);

    const bool leftPressing = tracked ? handTracking->LeftIndexPinchStrength > required
                                      : input && input->LeftTrigger > TRIGGER_TO_DRAW;
    DrawWithHand(leftPressing, player->GetIndexTipPosition(ControllerHand::Left), lastDrawPointLeft);
}

// Releasing closes the stroke, the first pressing frame only marks its start, and later frames may
// add a segment. An open end that has been destroyed, for example by ClearDrawing, reads as null
// and also leads to a fresh start.
void DrawAndGrabManager::DrawWithHand(bool pressing, Vector3 fingertip, Ref<Transform>& lastDrawPoint) {
    if (!pressing) {
        lastDrawPoint.Reset();
        return;
    }
    Transform* last = lastDrawPoint.Get();
    if (!last) {
        SceneObject& start = SceneObject::Create("Stroke Start");
        start.GetTransform().SetPosition(fingertip);
        start.GetTransform().SetParent(table.Get(), true);
        lastDrawPoint = &start.GetTransform();
        return;
    }
    // The paint check reads the capacity afresh: the other hand may have drawn this frame.
    const LevelManager* level = LevelManager::Instance();
    const float distance = Vector3::Distance(last->Position(), fingertip);
    // Distance is measured from the open end, not from the previous frame, so slow movement adds
    // up until it passes the minimum. At width 0.02 a metre costs 0.02 * 2500 = 50, so a 0.03 m
    // segment needs more than 1.5 units of paint. If either test fails the open end stays where it
    // is.
    if (distance > minDrawDistance && level && level->paintingCapacity > distance * (lineWidth * PAINT_PER_SQUARE_METRE)) {
        lastDrawPoint = DrawPoint(lastDrawPoint, fingertip, lineWidth);
    }
}

Transform* DrawAndGrabManager::DrawPoint(Ref<Transform> lastDrawPoint, Vector3 endPosition, float width) {
    Transform* last = lastDrawPoint.Get();
    if (!last) return nullptr;
    minDrawDistance = width;
    _drawedSomething = true;

    const Vector3 startPosition = last->Position();
    SceneObject& holder = SceneObject::Create("Segment", _root.Get());
    // The holder sits at the segment's end because the next segment reads its start from this
    // transform.
    holder.GetTransform().SetPosition(endPosition);

    LineRenderer& line = holder.AddComponent<LineRenderer>();
    line.startWidth = width;
    line.endWidth = width;
    line.numCapVertices = LINE_CAP_VERTICES;
    // Both points are world positions, not offsets from the holder.
    line.useWorldSpace = true;
    line.SetPositions({startPosition, endPosition});

    AddCapsuleToLine(line, startPosition, endPosition);
    // Kept only as the segment's record; the piece is what shows.
    line.SetEnabled(false);
    return &holder.GetTransform();
}

void DrawAndGrabManager::AddCapsuleToLine(LineRenderer& line, Vector3 startPos, Vector3 endPos) {
    // Without a template there is no piece, and the segment costs no paint and raises no event.
    if (!currentTemplate) return;
    SceneObject& piece = Instantiate(*currentTemplate, &line.GetTransform());
    Transform& pose = piece.GetTransform();

    const float length = Vector3::Distance(startPos, endPos);
    // The piece is centred, stretched along its local z and turned so that z lies on the segment.
    // From (0, 1, 0) to (0, 1, 0.04) the centre is (0, 1, 0.02) and the z scale 0.04.
    pose.SetPosition((startPos + endPos) / 2.0f);
    pose.SetLocalScale({lineWidth, lineWidth, length});
    pose.LookAt(startPos);

    // Must match the cost formula in DrawWithHand, which decides whether the paint suffices. The
    // piece keeps its own cost so that it can be known later, whatever lineWidth has become.
    const float paintUsage = length * (lineWidth * PAINT_PER_SQUARE_METRE);
    if (DrawingSphere* sphere = piece.GetComponent<DrawingSphere>()) sphere->paintUsage = paintUsage;

    if (MeshRenderer* renderer = piece.GetComponentInChildren<MeshRenderer>()) {
        renderer->GetMaterial().SetColor(Material::MAIN_COLOR, currentColor);
        StartRoutine(ToggleRenderer(renderer));
    }

    if (LevelManager* level = LevelManager::Instance()) {
        level->paintingCapacity -= paintUsage;
        // DrawWithHand checks the paint first, but this method is public and can be called without
        // that check; the clamp keeps the capacity from going negative.
        if (level->paintingCapacity < 0) level->paintingCapacity = 0;
        level->UpdatePaintingText();
    }

    onDraw.Raise();
}

// Hides a new piece until the next frame. The reference is looked up again after the wait because
// the piece may have been destroyed meanwhile.
Routine DrawAndGrabManager::ToggleRenderer(Ref<MeshRenderer> renderer) {
    renderer->SetEnabled(false);
    co_await NextFrame{};
    if (MeshRenderer* shown = renderer.Get()) shown->SetEnabled(true);
}

void DrawAndGrabManager::TogglePinchMode() {
    const bool previous = drawMode;
    drawMode = !drawMode;
    // The old drawMode equals the negated new one, so pinching grabs exactly when it does not
    // draw: switching drawing on passes false.
    if (HandTrackingSystem* handTracking = handTrackingSystem.Get()) handTracking->DoPinchToGrab = previous;
    UpdatePinchButtonText();
}

void DrawAndGrabManager::UpdatePinchButtonText() {
    if (TextLabel* label = pinchTypeText.Get()) label->SetText(drawMode ? "DRAW" : "GRAB");
}

void DrawAndGrabManager::ToggleDrawingShape() {
    // Anything other than the capsule switches back to the capsule. Only later pieces are
    // affected.
    currentTemplate = currentTemplate == capsuleTemplate ? cubeTemplate : capsuleTemplate;
    UpdateDrawingShapeText();
}

void DrawAndGrabManager::UpdateDrawingShapeText() {
    if (TextLabel* label = drawingShapeText.Get()) {
        label->SetText(currentTemplate == capsuleTemplate ? CAPSULE_LABEL : CUBE_LABEL);
    }
}

void DrawAndGrabManager::ClearDrawing() {
    Transform* root = _root.Get();
    if (!root) return;
    // Each holder carries a line renderer, so finding those finds the segments, and destroying the
    // owner takes the piece below it too. Root itself stays for new drawings.
    for (LineRenderer* line : root->Owner().GetComponentsInChildren<LineRenderer>(true)) Destroy(line->Owner());
}

}  // namespace ballpoint
