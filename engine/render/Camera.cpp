/*
 * Lists enabled cameras in the current render world and converts points between world, camera and
 * viewport space. Main and AllCameras read that list, while the matrices are computed afresh from
 * the transform and the public fields on each call. A point goes from world to camera to clip
 * space and then to the viewport; a ray goes the other way straight from the field of view,
 * without inverting a matrix.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Registration.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderWorld.h"

namespace ballpoint {

// The world holds plain pointers, so a destroyed camera must not stay in its list.
Camera::~Camera() { RenderWorld::Current().Remove(*this); }

void Camera::OnEnabled() { RenderWorld::Current().Add(*this); }

void Camera::OnDisabled() { RenderWorld::Current().Remove(*this); }

Camera* Camera::Main() {
    for (Camera* camera : RenderWorld::Current().Cameras()) {
        if (camera->Owner().CompareTag(Tags::MAIN_CAMERA)) return camera;
    }
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
    // Sorts a copy, leaving the world's own order alone. The stable sort keeps that order among
    // cameras of equal depth.
    std::vector<Camera*> cameras = RenderWorld::Current().Cameras();
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform& transform = GetTransform();
    return Matrix4x4::TRS(transform.Position(), transform.Rotation(), Vector3::One()).Inverse();
}

Matrix4x4 Camera::ProjectionMatrix(float aspect) const {
    // The flip applies to the point first: a camera-space z of 5 becomes -5, in front of the eye
    // in GL's convention.
    return Matrix4x4::Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane) * Matrix4x4::Scale({1, 1, -1});
}

Vector3 Camera::WorldToViewportPoint(Vector3 world, float aspect) const {
    const Vector3 local = WorldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector4 clip = ProjectionMatrix(aspect) * Vector4::FromVector3(local, 1.0f);
    // A point level with the camera has a w near 0 and no projection, so it is given the middle of
    // the viewport. Points behind the camera still get coordinates; their negative z tells them
    // apart.
    if (std::abs(clip.w) < 1e-8f) return {0.5f, 0.5f, local.z};
    return {(clip.x / clip.w) * 0.5f + 0.5f, (clip.y / clip.w) * 0.5f + 0.5f, local.z};
}

Ray Camera::ViewportPointToRay(Vector2 viewport, float aspect) const {
    // Half the height of the view at distance 1. At 90 degrees it is 1, so with an aspect of 2 the
    // viewport point (1, 0.5) gives the local direction (2, 0, 1).
    const float halfHeight = std::tan(fieldOfView * 0.5f * Mathf::DEG2RAD);
    const Vector3 local{(viewport.x * 2.0f - 1.0f) * halfHeight * aspect, (viewport.y * 2.0f - 1.0f) * halfHeight, 1.0f};
    const Transform& transform = GetTransform();
    return Ray(transform.Position(), transform.Rotation() * local);
}

namespace {
const ComponentRegistration<Camera> REGISTRATION("Camera");
const EnumRegistration<CameraClearMode> CLEAR_MODE_NAMES("CameraClearMode", {{"SolidColor", CameraClearMode::SolidColor},
                                                                             {"DepthOnly", CameraClearMode::DepthOnly},
                                                                             {"Nothing", CameraClearMode::Nothing}});

// An empty string means the value is accepted. NaN fails the comparison and so gets the message
// too.
std::string Positive(const float& value) { return value > 0.0f ? std::string() : std::string("must be above 0"); }
}  // namespace

void Camera::Describe(Describer<Camera>& describer) {
    describer.Field("fieldOfView", &Camera::fieldOfView, &Positive)
        .Field("nearClipPlane", &Camera::nearClipPlane, &Positive)
        .Field("farClipPlane", &Camera::farClipPlane, &Positive)
        .Field("clearMode", &Camera::clearMode)
        .Field("backgroundColor", &Camera::backgroundColor)
        .LayerMaskField("cullingMask", &Camera::cullingMask)
        .Field("depth", &Camera::depth);
}

}  // namespace ballpoint
