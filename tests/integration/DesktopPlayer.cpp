/*
 * Plays the game through window input alone: world positions are turned into mouse, wheel and key
 * states that the desktop emulator reads as a person's. Aim fills in the shared input state, and
 * Step injects it, advances the world one frame and clears the wheel. The moves and presses are
 * built from these two, so an aim has no effect until a step follows. Each aim starts from where
 * the fingertip is now, which lets later frames correct what earlier ones missed.
 */
#include "tests/integration/DesktopPlayer.h"

#include <algorithm>
#include <cmath>

#include "app/InputSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderModule.h"
#include "engine/xr/DesktopEmulatorBackend.h"
#include "engine/xr/DesktopKeyMap.h"
#include "input/ControllerHand.h"
#include "rig/PlayerVR.h"
#include "tests/integration/ControlGeometry.h"
#include "tests/integration/LevelSession.h"

namespace ballpoint {

namespace {

constexpr float CLOSE_ENOUGH = 0.003f;
constexpr int MOST_SETTLING_FRAMES = 72;

// Null without a player or camera, and the callers then take world coordinates as tracking
// coordinates.
Transform* TrackingSpace() {
    const PlayerVR* player = PlayerVR::Instance();
    const Transform* head = player ? player->mainCamera.Get() : nullptr;
    return head ? head->Parent() : nullptr;
}

}  // namespace

DesktopPlayer::DesktopPlayer(LevelSession& session, DesktopEmulatorBackend& emulator)
    : _session(session), _emulator(emulator), _render(session.World().GetEngine().FindModule<RenderModule>()) {
    _input.windowWidth = WIDTH;
    _input.windowHeight = HEIGHT;
    _input.focused = true;
    // A local copy lets the input source capture the render module and not this player, so the
    // source does not depend on the player's lifetime.
    RenderModule* render = _render;
    _emulator.SetInputSource([render] { return render ? DesktopInputFromWindow(render->Input()) : DesktopInputState{}; });
}

void DesktopPlayer::Step() {
    if (_render) _render->InjectInput(_input);
    _session.World().Step();
    // Wheel movement belongs to one frame; left in place it would scroll again on every later
    // step.
    _input.wheelDelta = {};
    ++_frames;
}

void DesktopPlayer::Wait(int frames) {
    for (int i = 0; i < frames; ++i) Step();
}

bool DesktopPlayer::WaitUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step();
    }
    // Checked once more, so that a condition met by the very last step still counts.
    return done();
}

Vector3 DesktopPlayer::InHeadSpace(Vector3 world) const {
    const Transform* space = TrackingSpace();
    const Vector3 tracking = space ? space->InverseTransformPoint(world) : world;
    // Takes off the head's position, then its turn, leaving z as the depth straight ahead of the
    // eyes.
    return Quaternion::Inverse(_emulator.HeadRotation()) * (tracking - _emulator.HeadPosition());
}

Vector3 DesktopPlayer::Fingertip() const {
    const Vector3 tracking = _emulator.FingertipPosition(_emulator.ActiveHand());
    const Transform* space = TrackingSpace();
    return space ? space->TransformPoint(tracking) : tracking;
}

void DesktopPlayer::Aim(Vector3 world, bool withWheel) {
    const DesktopEmulatorSettings& settings = _emulator.Settings();
    const Vector3 target = InHeadSpace(world);
    // A point beside or behind the eyes has no place on the screen, and dividing by its depth
    // would blow up or mirror it. The input stays as it was.
    if (target.z <= 0.01f) return;
    const float halfHeight = std::tan(settings.verticalFieldOfView * 0.5f * Mathf::DEG2RAD);
    const float aspect = static_cast<float>(WIDTH) / static_cast<float>(HEIGHT);
    // At depth 1 with a half height of 0.5, a point 0.2 up gives 0.4. Points outside the view are
    // held at its edge.
    _input.mouseNormalized = {Mathf::Clamp(target.x / (target.z * halfHeight * aspect), -1, 1),
                              Mathf::Clamp(target.y / (target.z * halfHeight), -1, 1)};
    // Pixel rows count downwards, so y is flipped: 1 becomes row 0 and -1 becomes HEIGHT.
    _input.mousePixels = {(_input.mouseNormalized.x + 1) * 0.5f * WIDTH, (1 - _input.mouseNormalized.y) * 0.5f * HEIGHT};
    const Key fine = KeyFromName(DesktopKeyName(DesktopKeyMap::KeyFor(DesktopAction::FineDepth)));
    // Let go at each aim, or a fine step would leave the key down for the next coarse one.
    _input.SetHeld(fine, false);
    if (!withWheel) return;
    const float missing = target.z - InHeadSpace(Fingertip()).z;
    // With a step of 0.05 and 0.12 missing, 2.4 rounds to 2 notches, the most sent in one frame.
    // Under half a coarse step the fine steps take over, and under half a fine step the wheel
    // rests.
    if (std::fabs(missing) > settings.wheelStep * 0.5f) {
        _input.wheelDelta.y = std::clamp(std::round(missing / settings.wheelStep), -2.0f, 2.0f);
    } else if (std::fabs(missing) > settings.fineWheelStep * 0.5f) {
        _input.SetHeld(fine, true);
        _input.wheelDelta.y = std::clamp(std::round(missing / settings.fineWheelStep), -2.0f, 2.0f);
    }
}

void DesktopPlayer::MoveTipTo(Vector3 world, int frames) {
    // During a stroke the wheel is left alone and the settling below is skipped, so the move takes
    // exactly the frames asked for and adds no extra ink at its end.
    const bool drawing = _input.IsHeld(MouseButton::Left);
    const Vector3 from = Fingertip();
    for (int i = 1; i <= frames; ++i) {
        Aim(Vector3::Lerp(from, world, static_cast<float>(i) / static_cast<float>(frames)), !drawing);
        Step();
    }
    if (drawing) return;
    // The tip may still lag behind the last aim, so it gets up to 72 more frames; a point out of
    // reach ends the loop without an error.
    for (int i = 0; i < MOST_SETTLING_FRAMES && Vector3::Distance(Fingertip(), world) > CLOSE_ENOUGH; ++i) {
        Aim(world, true);
        Step();
    }
}

void DesktopPlayer::NudgeTipTowards(Vector3 world, float metres) {
    Aim(Vector3::MoveTowards(Fingertip(), world, metres), true);
    Step();
}

void DesktopPlayer::Press(const HoverButton& button) {
    const ButtonPushLine line = ButtonPushLine::Of(button);
    MoveTipTo(line.off, 40);
    MoveTipTo(line.down, 20);
    // The finger stays down for 25 frames before it draws back along the same line.
    Wait(25);
    MoveTipTo(line.off, 20);
}

void DesktopPlayer::Grab(const Transform& handle) {
    // The handle's position is read once, so it should keep still during the approach.
    MoveTipTo(handle.Position(), 40);
    Hold(MouseButton::Right, true);
    Wait(5);
}

void DesktopPlayer::LetGo() {
    Hold(MouseButton::Right, false);
    Wait(5);
}

void DesktopPlayer::Hold(MouseButton button, bool held) {
    _input.SetHeld(button, held);
    Step();
}

void DesktopPlayer::Hold(Key key, bool held) {
    _input.SetHeld(key, held);
    Step();
}

// Each Hold steps a frame, so the key is seen down in one frame and up in the next.
void DesktopPlayer::Tap(Key key) {
    Hold(key, true);
    Hold(key, false);
}

void DesktopPlayer::Tap(DesktopAction action) { Tap(KeyFromName(DesktopKeyName(DesktopKeyMap::KeyFor(action)))); }

}  // namespace ballpoint
