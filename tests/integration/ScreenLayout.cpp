/*
 * Projects world-space text through a camera into flat screen boxes, so that tests can compare
 * where labels land. GlyphBoxOf feeds each mesh vertex to ScreenBox::Add, which widens the box,
 * while ReadsUpright looks only at directions.
 */
#include "tests/integration/ScreenLayout.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/TextLabel.h"

namespace ballpoint {

void ScreenBox::Add(Vector3 viewport) {
    minX = std::min(minX, viewport.x * SCREEN_ASPECT);
    maxX = std::max(maxX, viewport.x * SCREEN_ASPECT);
    minY = std::min(minY, viewport.y);
    maxY = std::max(maxY, viewport.y);
}

bool ScreenBox::Overlaps(const ScreenBox& other) const {
    // Strict comparisons let boxes share an edge without overlapping. A box with no points has its
    // minimum above its maximum and overlaps nothing.
    return minX < other.maxX && other.minX < maxX && minY < other.maxY && other.minY < maxY;
}

bool ScreenBox::Inside(const ScreenBox& other) const {
    return minX >= other.minX && maxX <= other.maxX && minY >= other.minY && maxY <= other.maxY;
}

ScreenBox GlyphBoxOf(const Camera& camera, TextLabel& label) {
    ScreenBox box{label.Text()};
    const Transform& at = label.GetTransform();
    if (const auto& mesh = label.TextMesh()) {
        for (const Vector3& vertex : mesh->Vertices()) {
            box.Add(camera.WorldToViewportPoint(at.TransformPoint(vertex), SCREEN_ASPECT));
        }
    }
    return box;
}

bool ReadsUpright(const Camera& camera, const Transform& at) {
    const Vector3 origin = camera.WorldToViewportPoint(at.Position(), SCREEN_ASPECT);
    const Vector3 along = camera.WorldToViewportPoint(at.TransformPoint({10, 0, 0}), SCREEN_ASPECT) - origin;
    const Vector3 up = camera.WorldToViewportPoint(at.TransformPoint({0, 10, 0}), SCREEN_ASPECT) - origin;
    // Only the signs count, so tilted text passes as long as its lines still head rightwards and
    // its letters upwards.
    return along.x > 0 && up.y > 0;
}

}  // namespace ballpoint
