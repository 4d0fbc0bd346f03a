/*
 * Generates the built-in shapes as vertex and triangle lists. Build picks the shape and composes
 * it from three generators: flat faces, surfaces of revolution and discs, which append to one
 * MeshData. Create moves the finished lists into a new Mesh, while Get keeps one such mesh per
 * type and hands it out again. Front faces are wound clockwise as seen from outside, and a new
 * generator has to keep to that.
 */
#include "engine/render/PrimitiveMesh.h"

#include <array>
#include <cmath>
#include <vector>

namespace ballpoint {

namespace {

// Also the disc's segment count, so a cylinder's caps meet its side at the same 24 points.
constexpr int SEGMENTS = 24;
// Capsules are the drawn pieces, thousands of them a few centimetres long: fewer facets.
constexpr int CAPSULE_SEGMENTS = 16;
// Rows for each of the two hemispheres, not for the whole capsule.
constexpr int CAPSULE_ROWS = 5;
// In the order of PrimitiveType: Name indexes this list by the enum value and FromName casts the
// index back. Its size also sets the number of slots in Get, so a new type needs its entry here at
// the same position.
constexpr std::array<std::string_view, 6> NAMES = {"Cube", "Sphere", "Capsule", "Cylinder", "Quad", "Plane"};

// Geometry under construction. The three vertex lists stay equally long because Add appends to
// them together, so one index names a position, its normal and its uv.
struct MeshData {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<std::uint32_t> triangles;

    std::uint32_t Add(Vector3 position, Vector3 normal, Vector2 uv) {
        vertices.push_back(position);
        normals.push_back(normal);
        uvs.push_back(uv);
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
};

// One flat face of the given size, seen from outside along -normal with `up` pointing up.
void AddFace(MeshData& data, Vector3 center, Vector3 normal, Vector3 up, float width, float height) {
    // Expects unit vectors at right angles; otherwise the face comes out with the wrong width. For
    // the quad, normal -z and up +y give +x as right, scaled to half the width.
    const Vector3 right = Vector3::Cross(up, -normal) * (width * 0.5f);
    const Vector3 upHalf = up * (height * 0.5f);
    const std::uint32_t bottomLeft = data.Add(center - right - upHalf, normal, {0, 0});
    const std::uint32_t bottomRight = data.Add(center + right - upHalf, normal, {1, 0});
    const std::uint32_t topRight = data.Add(center + right + upHalf, normal, {1, 1});
    const std::uint32_t topLeft = data.Add(center - right + upHalf, normal, {0, 1});
    // Two triangles, both clockwise from outside: top left, top right, bottom right, then top
    // left, bottom right, bottom left.
    data.triangles.insert(data.triangles.end(), {topLeft, topRight, bottomRight, topLeft, bottomRight, bottomLeft});
}

// One ring of a lathe: its distance from the axis, its height, and the normal split into an
// outward and a vertical part.
struct ProfilePoint {
    float radius;
    float y;
    float normalRadial;
    float normalY;
};

// A surface of revolution about y from a profile given top to bottom.
void AddLathe(MeshData& data, const std::vector<ProfilePoint>& profile, int segments = SEGMENTS) {
    // Indices are relative to what the mesh already holds, so several parts can share one
    // MeshData.
    const auto first = static_cast<std::uint32_t>(data.vertices.size());
    const auto rows = profile.size();
    for (std::size_t i = 0; i < rows; ++i) {
        const ProfilePoint& point = profile[i];
        // Falls from 1 at the first row to 0 at the last by row number, not by height. The capsule
        // has 12 rows, so its straight side runs only from 6/11 to 5/11.
        const float v = rows > 1 ? 1.0f - static_cast<float>(i) / static_cast<float>(rows - 1) : 0.0f;
        // The last column repeats the first position with u = 1 instead of 0. Without it the final
        // strip would run the texture backwards across its whole width. With 24 segments a row
        // therefore has 25 vertices.
        for (int j = 0; j <= segments; ++j) {
            const float angle = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
            const float s = std::sin(angle), c = std::cos(angle);
            data.Add({point.radius * s, point.y, point.radius * c},
                     Vector3{point.normalRadial * s, point.normalY, point.normalRadial * c}.Normalized(),
                     {static_cast<float>(j) / static_cast<float>(segments), v});
        }
    }
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t i = 0; i + 1 < rows; ++i) {
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
            const std::uint32_t a = first + i * stride + j;  // upper row
            const std::uint32_t b = a + 1;
            const std::uint32_t c = a + stride;  // lower row
            const std::uint32_t d = c + 1;
            // Angles run from +z towards +x, which is leftwards when seen from outside, so b lies
            // to the left of a. Starting at b makes both triangles clockwise.
            data.triangles.insert(data.triangles.end(), {b, a, c, b, c, d});
        }
    }
}

void AddDisc(MeshData& data, float y, float radius, bool facingUp) {
    const Vector3 normal = facingUp ? Vector3::Up() : Vector3::Down();
    // The cap has vertices of its own even where they coincide with the side's rim, because its
    // normals point along y and the edge has to stay sharp.
    const std::uint32_t center = data.Add({0, y, 0}, normal, {0.5f, 0.5f});
    const auto ring = static_cast<std::uint32_t>(data.vertices.size());
    for (int j = 0; j <= SEGMENTS; ++j) {
        const float angle = 2.0f * Mathf::PI * static_cast<float>(j) / SEGMENTS;
        const float s = std::sin(angle), c = std::cos(angle);
        data.Add({radius * s, y, radius * c}, normal, {0.5f + 0.5f * s, 0.5f + 0.5f * c});
    }
    // Seen from above, the ring runs clockwise, so the upper cap takes its points in order and the
    // lower one swaps them.
    for (std::uint32_t j = 0; j < SEGMENTS; ++j) {
        if (facingUp) {
            data.triangles.insert(data.triangles.end(), {center, ring + j, ring + j + 1});
        } else {
            data.triangles.insert(data.triangles.end(), {center, ring + j + 1, ring + j});
        }
    }
}

void AddHemisphereRows(std::vector<ProfilePoint>& profile, float centerY, float radius, float fromAngle,
                       float toAngle, int rows) {
    // Both end angles are included, giving rows + 1 points. Angles start at the top pole, so the
    // sine is the radius and the cosine the height; at radius 1 the same pair is the normal.
    for (int i = 0; i <= rows; ++i) {
        const float angle = fromAngle + (toAngle - fromAngle) * static_cast<float>(i) / static_cast<float>(rows);
        const float s = std::sin(angle), c = std::cos(angle);
        profile.push_back({radius * s, centerY + radius * c, s, c});
    }
}

MeshData Build(PrimitiveType type) {
    MeshData data;
    switch (type) {
        case PrimitiveType::Cube:
            AddFace(data, {0, 0, -0.5f}, Vector3::Back(), Vector3::Up(), 1, 1);
            AddFace(data, {0, 0, 0.5f}, Vector3::Forward(), Vector3::Up(), 1, 1);
            AddFace(data, {-0.5f, 0, 0}, Vector3::Left(), Vector3::Up(), 1, 1);
            AddFace(data, {0.5f, 0, 0}, Vector3::Right(), Vector3::Up(), 1, 1);
            AddFace(data, {0, 0.5f, 0}, Vector3::Up(), Vector3::Forward(), 1, 1);
            AddFace(data, {0, -0.5f, 0}, Vector3::Down(), Vector3::Back(), 1, 1);
            break;
        case PrimitiveType::Sphere: {
            std::vector<ProfilePoint> profile;
            // From pole to pole in 16 steps: 17 rows of 25 vertices. The pole rows have no radius
            // to speak of, so half of the triangles next to them have practically no area.
            AddHemisphereRows(profile, 0, 0.5f, 0, Mathf::PI, 16);
            AddLathe(data, profile);
            break;
        }
        case PrimitiveType::Capsule: {
            std::vector<ProfilePoint> profile;
            // The upper half ends on the equator at y = 0.5 and the lower begins on it at y =
            // -0.5. The lathe joins these two rows, which makes the straight side without a part
            // of its own.
            AddHemisphereRows(profile, 0.5f, 0.5f, 0, Mathf::PI * 0.5f, CAPSULE_ROWS);
            AddHemisphereRows(profile, -0.5f, 0.5f, Mathf::PI * 0.5f, Mathf::PI, CAPSULE_ROWS);
            AddLathe(data, profile, CAPSULE_SEGMENTS);
            break;
        }
        case PrimitiveType::Cylinder:
            // Two rows with purely outward normals make the side; the discs close it at y = 1 and
            // y = -1.
            AddLathe(data, {{0.5f, 1, 1, 0}, {0.5f, -1, 1, 0}});
            AddDisc(data, 1, 0.5f, true);
            AddDisc(data, -1, 0.5f, false);
            break;
        case PrimitiveType::Quad:
            AddFace(data, {0, 0, 0}, Vector3::Back(), Vector3::Up(), 1, 1);
            break;
        case PrimitiveType::Plane:
            AddFace(data, {0, 0, 0}, Vector3::Up(), Vector3::Forward(), 10, 10);
            break;
    }
    return data;
}

}  // namespace

std::shared_ptr<Mesh> PrimitiveMesh::Create(PrimitiveType type) {
    MeshData data = Build(type);
    auto mesh = std::make_shared<Mesh>(std::string(Name(type)));
    mesh->SetVertices(std::move(data.vertices));
    mesh->SetNormals(std::move(data.normals));
    mesh->SetUvs(std::move(data.uvs));
    mesh->SetTriangles(std::move(data.triangles));
    return mesh;
}

std::shared_ptr<Mesh> PrimitiveMesh::Get(PrimitiveType type) {
    // Slots are filled on first request and then keep their mesh until the program ends. An edit
    // to a returned mesh shows wherever that shape is used; Create is the way to a private one.
    static std::array<std::shared_ptr<Mesh>, NAMES.size()> shared;
    auto& mesh = shared[static_cast<std::size_t>(type)];
    if (!mesh) mesh = Create(type);
    return mesh;
}

// The match is exact, including case. On failure `type` keeps the value the caller gave it.
bool PrimitiveMesh::FromName(std::string_view name, PrimitiveType& type) {
    for (std::size_t i = 0; i < NAMES.size(); ++i) {
        if (NAMES[i] == name) {
            type = static_cast<PrimitiveType>(i);
            return true;
        }
    }
    return false;
}

std::string_view PrimitiveMesh::Name(PrimitiveType type) { return NAMES[static_cast<std::size_t>(type)]; }

}  // namespace ballpoint
