/*
 * Moves a panel after the head in separate glides rather than continuously. OnEveryFrame measures
 * the head's speed and its distances, and starts LerpToHMD when the head is slow and the panel is
 * badly placed. The handle in _glide is the link between them: while it is set no second glide
 * starts, and the routine clears it as its last step.
 */
#include "ui/CameraFollower.h"

#include "engine/content/Registration.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "rig/PlayerVR.h"

namespace ballpoint {

namespace {
const ComponentRegistration<CameraFollower> REGISTRATION("CameraFollower");
}  // namespace

void CameraFollower::Describe(Describer<CameraFollower>& describer) {
    describer.Field("_maxDistance", &CameraFollower::_maxDistance)
        .Field("_minDistance", &CameraFollower::_minDistance)
        .Field("_minZDistance", &CameraFollower::_minZDistance);
}

void CameraFollower::OnCreated() {
    // The camera is looked up just once here; without a player it stays empty and OnEveryFrame
    // leaves the panel where it is.
    if (const PlayerVR* player = PlayerVR::Instance()) _mainCamera = player->mainCamera;
    _panelInitialPosition = GetTransform().Position();
}

// The initial world position serves as an offset from the head: a panel created at (0, 1, 2) goes
// to (1, 2, 2) for a head at (1, 1, 0).
Vector3 CameraFollower::CalculateIdealAnchorPosition() const {
    const Transform* head = _mainCamera.Get();
    return (head ? head->Position() : Vector3::Zero()) + _panelInitialPosition;
}

void CameraFollower::OnEveryFrame() {
    const Transform* camera = _mainCamera.Get();
    if (!camera) return;
    const Vector3 head = camera->Position();
    const float frameTime = Engine::Current().Time().deltaTime;
    // A frame time of zero counts as standing still instead of dividing by zero. Moving 0.01 in a
    // 0.02 s frame is a speed of 0.5, above the threshold, so no glide starts yet.
    const float headSpeed = frameTime > 0 ? Vector3::Distance(head, _prevPos) / frameTime : 0.0f;
    const Vector3 panel = GetTransform().Position();
    const bool movedAway = Vector3::Distance(head, _lastMovedToPos) > _maxDistance;
    // Measured along world z, whichever way the head is turned.
    const bool tooCloseOrBehind = panel.z - head.z < _minZDistance;
    const bool tooClose = Vector3::Distance(panel, head) < _minDistance;
    if (!_glide && headSpeed < HMD_MOVEMENT_THRESHOLD && (movedAway || tooCloseOrBehind || tooClose)) {
        _glide = StartRoutine(LerpToHMD());
    }
    _prevPos = head;
}

Routine CameraFollower::LerpToHMD() {
    // The target is fixed for the whole glide. Recording the head's position now makes the next
    // _maxDistance check count from here, so head movement during the glide can trigger another
    // one.
    const Vector3 target = CalculateIdealAnchorPosition();
    if (const Transform* camera = _mainCamera.Get()) _lastMovedToPos = camera->Position();
    const double start = Engine::Current().Time().gameTime;
    // Each frame covers a share of what is left, so the glide eases out.
    while (Engine::Current().Time().gameTime < start + TOTAL_DURATION) {
        co_await NextFrame{};
        // The share applies to the remaining gap, not to the whole way: 0.3 s in, progress is 0.1
        // and that frame covers a tenth of what is left.
        const float progress = static_cast<float>((Engine::Current().Time().gameTime - start) / TOTAL_DURATION);
        GetTransform().SetPosition(Vector3::Lerp(GetTransform().Position(), target, progress));
    }
    // Lands exactly on the target, whatever gap the last frame left.
    GetTransform().SetPosition(target);
    _glide.Reset();
}

}  // namespace ballpoint
