#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/xr/SimulatedBackend.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {

class CharacterCapsule;
class InputBridge;
class LineRenderer;
class PlayerGravity;
class PlayerRotation;
class PlayerTeleport;
class ScreenFader;
class SmoothLocomotion;
class XRModule;
class ZarvPlayerController;

// A player rig as the prefab builds it, on a running engine with physics and simulated XR: the
// root carries the capsule and the locomotion components, the camera rig and tracking space hold
// the tracked head (with the fader) and hands, and the teleport's line and marker hang beside.
// The root stands at (0, 1, 0): with a 1.5 m head its capsule's floor rests on the ground at 0.
class RigWorld {
public:
    static constexpr float STEP = 1.0f / 72.0f;
    static constexpr float HEAD_HEIGHT = 1.5f;

    explicit RigWorld(float frameTime = STEP);
    ~RigWorld();

    TestWorld& World() { return _world; }
    void Step(int frames = 1) { _world.Step(frames); }
    void StepSeconds(double seconds) { _world.StepSeconds(seconds); }

    // A static box; `layer` 0 is the default layer.
    BoxCollider& Box(std::string name, Vector3 position, Vector3 size, Vector3 eulerDegrees = {}, int layer = 0);
    BoxCollider& Floor(float height = 0) { return Box("Floor", {0, height - 0.05f, 0}, {40, 0.1f, 40}); }

    void SetHead(Vector3 position, Vector3 eulerDegrees = {});
    void SetLeftStick(Vector2 stick);
    void SetRightStick(Vector2 stick);
    void SetLeftHand(Vector3 position, Vector3 eulerDegrees = {});
    void SetRightHand(Vector3 position, Vector3 eulerDegrees = {});
    void SetLeftStickPressed(bool pressed);
    void SetRightStickPressed(bool pressed);
    void SetGrip(Handedness hand, float grip);
    void SetThumbTouch(Handedness hand, bool touching);
    SimulatedBackend& Xr() { return *_backend; }

    SceneObject* root = nullptr;
    CharacterCapsule* capsule = nullptr;
    ZarvPlayerController* controller = nullptr;
    SmoothLocomotion* locomotion = nullptr;
    PlayerGravity* gravity = nullptr;
    PlayerRotation* rotation = nullptr;
    PlayerTeleport* teleport = nullptr;
    Transform* cameraRig = nullptr;
    Transform* trackingSpace = nullptr;
    Transform* head = nullptr;
    ScreenFader* fader = nullptr;
    LineRenderer* line = nullptr;
    SceneObject* marker = nullptr;
    Transform* destination = nullptr;

private:
    TestWorld _world;
    XRModule* _xr = nullptr;
    SimulatedBackend* _backend = nullptr;
    std::uint32_t _headset = 0, _left = 0, _right = 0;
};

}  // namespace ballpoint
