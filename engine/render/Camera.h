#pragma once

#include <cstdint>
#include <vector>

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"

namespace ballpoint {

// What a camera does to the image before drawing: fill it with its background colour (and clear
// depth), clear only depth (drawing over the cameras before it), or clear nothing.
enum class CameraClearMode { SolidColor, DepthOnly, Nothing };

// Draws the renderers whose layers are in its culling mask, looking along its transform's forward
// axis. Cameras are drawn one after another in ascending depth (ties: the order they were enabled),
// each into the same image, so a depth-only camera with a higher depth draws over the others.
class Camera final : public Component {
public:
    // Its authored fields, for content files.
    static void Describe(Describer<Camera>& describer);

    Camera() = default;
    ~Camera() override;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.01f;
    float farClipPlane = 1000.0f;
    CameraClearMode clearMode = CameraClearMode::SolidColor;
    Color backgroundColor = {0.19f, 0.30f, 0.47f, 1.0f};
    std::uint32_t cullingMask = Layers::ALL;
    float depth = 0.0f;

    // The first active and enabled camera tagged "MainCamera", or nullptr.
    static Camera* Main();
    // Active and enabled cameras in drawing order.
    static std::vector<Camera*> AllCameras();

    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask & (1u << layer)) != 0; }

    // World to the camera's own left-handed space (looking down +z), ignoring the scale.
    Matrix4x4 WorldToCameraMatrix() const;
    // Camera space to GL clip space; the z flip to GL's right-handed eye space is folded in.
    Matrix4x4 ProjectionMatrix(float aspect) const;

    // Viewport coordinates run 0..1 from the bottom-left corner; z is the distance along forward.
    Vector3 WorldToViewportPoint(Vector3 world, float aspect) const;
    Ray ViewportPointToRay(Vector2 viewport, float aspect) const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace ballpoint
