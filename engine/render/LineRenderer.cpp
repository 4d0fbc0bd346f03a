/*
 * Turns a list of points into a ribbon mesh that faces the camera. WorldPoints brings the points
 * into world space, and both WorldBounds and BuildMesh start from its result. BuildMesh measures
 * the line, lays two edge vertices beside each point, joins neighbouring pairs with triangles,
 * adds the round ends, and only then replaces the contents of the mesh it was given. The result
 * depends on the camera position, so it holds for one viewpoint.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Registration.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace ballpoint {

// Returns a reference, so the pointer lives in a static that outlasts the call.
const std::shared_ptr<Material>& LineRenderer::FallbackMaterial() const {
    static const std::shared_ptr<Material> fallback = Material::DefaultUnlitTransparent();
    return fallback;
}

// A negative count empties the line instead of wrapping to a huge unsigned size.
void LineRenderer::SetPositionCount(int count) { _positions.resize(static_cast<std::size_t>(std::max(count, 0))); }

// An index outside the line reads as the origin, and SetPosition ignores one, so neither can touch
// memory outside the vector.
Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) return Vector3::Zero();
    return _positions[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= PositionCount()) return;
    _positions[static_cast<std::size_t>(index)] = position;
}

std::vector<Vector3> LineRenderer::WorldPoints() const {
    if (useWorldSpace) return _positions;
    std::vector<Vector3> points;
    points.reserve(_positions.size());
    const Transform& transform = GetTransform();
    for (const Vector3& point : _positions) points.push_back(transform.TransformPoint(point));
    return points;
}

Bounds LineRenderer::WorldBounds() const {
    const std::vector<Vector3> points = WorldPoints();
    if (points.empty()) return Bounds{GetTransform().Position(), Vector3::Zero()};
    // Starting from the first point keeps the world origin out of the box unless the line passes
    // there.
    Bounds bounds{points.front(), Vector3::Zero()};
    for (const Vector3& point : points) bounds.Encapsulate(point);
    // The points are only the centre line; the wider end's width makes room for the ribbon around
    // it.
    bounds.Expand(std::max(startWidth, endWidth));
    return bounds;
}

void LineRenderer::BuildMesh(Mesh& mesh, Vector3 cameraPosition) const {
    const std::vector<Vector3> points = WorldPoints();
    std::vector<Vector3> vertices;
    std::vector<Color> colors;
    std::vector<std::uint32_t> triangles;
    if (points.size() < 2) {
        mesh.Clear();
        return;
    }

    // Running length up to each point. Points at x = 0, 3 and 4 give 0, 3 and 4, so the fractions
    // are 0, 0.75 and 1.
    std::vector<float> along(points.size(), 0.0f);
    for (std::size_t i = 1; i < points.size(); ++i) along[i] = along[i - 1] + Vector3::Distance(points[i - 1], points[i]);
    const float total = along.back();
    const auto fraction = [&](std::size_t i) {
        // When all points coincide the total is zero, so the index is used instead of dividing by
        // it. The early return above keeps size - 1 at one or more.
        return total > 0 ? along[i] / total : static_cast<float>(i) / static_cast<float>(points.size() - 1);
    };

    std::vector<Vector3> sides(points.size());
    std::vector<Vector3> tangents(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The direction at an inner point runs from its previous neighbour to its next, which
        // bends the ribbon evenly at corners. The two ends use their single neighbour.
        const Vector3 previous = points[i == 0 ? 0 : i - 1];
        const Vector3 next = points[std::min(i + 1, points.size() - 1)];
        tangents[i] = (next - previous).Normalized();
        // Perpendicular to both the line and the view direction, which is what turns the flat of
        // the ribbon to the camera.
        Vector3 side = Vector3::Cross(tangents[i], cameraPosition - points[i]).Normalized();
        // Looking straight along the line: any side across it will do.
        if (side == Vector3::Zero()) side = Vector3::Cross(tangents[i], Vector3::Up()).Normalized();
        // Reached when the line is vertical too, or has no direction because both neighbours lie
        // at the same place.
        if (side == Vector3::Zero()) side = Vector3::Right();
        const float t = fraction(i);
        sides[i] = side * (Mathf::LerpUnclamped(startWidth, endWidth, t) * 0.5f);
        const Color color = Color::LerpUnclamped(startColor, endColor, t);
        // Point i owns vertices 2i (minus side) and 2i + 1 (plus side). The triangles and the caps
        // below rely on this numbering.
        vertices.push_back(points[i] - sides[i]);
        vertices.push_back(points[i] + sides[i]);
        colors.push_back(color);
        colors.push_back(color);
    }
    for (std::uint32_t i = 0; i + 1 < points.size(); ++i) {
        // For i = 1 the corners are 2, 3, 4 and 5, giving triangles 2, 3, 5 and 2, 5, 4.
        const std::uint32_t a = i * 2, b = a + 1, c = a + 2, d = a + 3;
        triangles.insert(triangles.end(), {a, b, d, a, d, c});
    }

    // Round ends: a fan of numCapVertices points swinging from one edge to the other.
    const auto addCap = [&](std::size_t index, float outward) {
        if (numCapVertices <= 0) return;
        const Vector3 center = points[index];
        const Vector3 side = sides[index];
        // As long as the half width, so the cap is a half circle; outward is -1 to point back from
        // the start and 1 to point on from the end.
        const Vector3 out = tangents[index] * (side.Magnitude() * outward);
        const auto centerIndex = static_cast<std::uint32_t>(vertices.size());
        vertices.push_back(center);
        colors.push_back(colors[index * 2]);
        std::uint32_t previous = static_cast<std::uint32_t>(index * 2);  // the "- side" edge vertex
        for (int k = 1; k <= numCapVertices; ++k) {
            // Three cap vertices sit at 45, 90 and 135 degrees. The arc's ends at 0 and 180 are
            // the existing edge vertices, so they are not added again.
            const float angle = Mathf::PI * static_cast<float>(k) / static_cast<float>(numCapVertices + 1);
            vertices.push_back(center - side * std::cos(angle) + out * std::sin(angle));
            colors.push_back(colors[index * 2]);
            const auto current = static_cast<std::uint32_t>(vertices.size() - 1);
            triangles.insert(triangles.end(), {centerIndex, previous, current});
            previous = current;
        }
        triangles.insert(triangles.end(), {centerIndex, previous, static_cast<std::uint32_t>(index * 2 + 1)});
    };
    addCap(0, -1.0f);
    addCap(points.size() - 1, 1.0f);

    // Clearing first also drops normals and texture coordinates from earlier use, which would not
    // match the new vertex count.
    mesh.Clear();
    mesh.SetVertices(std::move(vertices));
    mesh.SetColors(std::move(colors));
    mesh.SetTriangles(std::move(triangles));
}

namespace {
const ComponentRegistration<LineRenderer> REGISTRATION("LineRenderer");
}  // namespace

void LineRenderer::Describe(Describer<LineRenderer>& describer) {
    // The check on numCapVertices returns the error text, or an empty string for an accepted
    // count.
    describer.Base<Renderer>()
        .Property("positions", &LineRenderer::Positions, &LineRenderer::SetPositions)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("numCapVertices", &LineRenderer::numCapVertices,
               [](const int& count) { return count < 0 ? std::string("must not be negative") : std::string(); });
}

}  // namespace ballpoint
