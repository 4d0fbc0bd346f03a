#include "handtracking/HandSkeletonMesh.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/content/Registration.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/xr/HandBone.h"
#include "engine/xr/HandSkeleton.h"
#include "engine/xr/TrackedHand.h"

namespace ballpoint {

namespace {

const ComponentRegistration<HandSkeletonMesh> REGISTRATION("HandSkeletonMesh");

// A hand is two dozen capsules on screen at once: few facets each.
constexpr int SEGMENTS = 10;
constexpr int CAP_ROWS = 3;
// Joints joined across the palm, so that the fingers do not seem to grow from the wrist alone.
constexpr std::pair<int, int> KNUCKLES[] = {
    {HandBone::INDEX_1, HandBone::MIDDLE_1}, {HandBone::MIDDLE_1, HandBone::RING_1}, {HandBone::RING_1, HandBone::PINKY_1}};

// A unit capsule about y, caps of radius 1 centred at y = +1 (top) and y = -1 (bottom), with each
// vertex's cap (+1 or -1) beside it: a bone's capsule is this one with its caps moved onto the two
// joints. Wound as the engine's primitive meshes are.
struct CapsuleTemplate {
    std::vector<Vector3> offsets;  // from the centre of the vertex's cap
    std::vector<float> caps;
    std::vector<std::uint32_t> triangles;

    CapsuleTemplate() {
        const int rows = 2 * (CAP_ROWS + 1);
        for (int row = 0; row < rows; ++row) {
            const bool top = row <= CAP_ROWS;
            const float angle = top ? Mathf::PI * 0.5f * static_cast<float>(row) / CAP_ROWS
                                    : Mathf::PI * 0.5f * (1.0f + static_cast<float>(row - CAP_ROWS - 1) / CAP_ROWS);
            for (int j = 0; j <= SEGMENTS; ++j) {
                const float around = 2.0f * Mathf::PI * static_cast<float>(j) / SEGMENTS;
                offsets.push_back({std::sin(angle) * std::sin(around), std::cos(angle), std::sin(angle) * std::cos(around)});
                caps.push_back(top ? 1.0f : -1.0f);
            }
        }
        const auto stride = static_cast<std::uint32_t>(SEGMENTS + 1);
        for (std::uint32_t row = 0; row + 1 < static_cast<std::uint32_t>(rows); ++row) {
            for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(SEGMENTS); ++j) {
                const std::uint32_t a = row * stride + j;
                const std::uint32_t b = a + 1;
                const std::uint32_t c = a + stride;
                const std::uint32_t d = c + 1;
                triangles.insert(triangles.end(), {b, a, c, b, c, d});
            }
        }
    }
};

const CapsuleTemplate& Template() {
    static const CapsuleTemplate capsule;
    return capsule;
}

// The template's y onto the bone (from `from` to `to`), keeping its handedness so that the faces
// still wind outwards.
void AddCapsule(std::vector<Vector3>& vertices, std::vector<Vector3>& normals, Vector3 from, Vector3 to, float radius) {
    const Vector3 along = to - from;
    const float length = along.Magnitude();
    const Vector3 up = length > 1e-6f ? along / length : Vector3::Up();
    const Vector3 reference = std::abs(up.y) < 0.9f ? Vector3::Up() : Vector3::Right();
    const Vector3 x = Vector3::Cross(up, reference).Normalized();
    const Vector3 z = Vector3::Cross(x, up);
    const CapsuleTemplate& capsule = Template();
    for (std::size_t i = 0; i < capsule.offsets.size(); ++i) {
        const Vector3 offset = capsule.offsets[i];
        const Vector3 normal = x * offset.x + up * offset.y + z * offset.z;
        vertices.push_back((capsule.caps[i] > 0 ? to : from) + normal * radius);
        normals.push_back(normal);
    }
}

std::vector<std::uint32_t> CapsuleTriangles(std::size_t capsules) {
    const CapsuleTemplate& capsule = Template();
    std::vector<std::uint32_t> triangles;
    triangles.reserve(capsules * capsule.triangles.size());
    for (std::size_t i = 0; i < capsules; ++i) {
        const auto first = static_cast<std::uint32_t>(i * capsule.offsets.size());
        for (std::uint32_t index : capsule.triangles) triangles.push_back(first + index);
    }
    return triangles;
}

}  // namespace

void HandSkeletonMesh::Describe(Describer<HandSkeletonMesh>& describer) {
    describer.Field("boneRadius", &HandSkeletonMesh::boneRadius);
}

void HandSkeletonMesh::OnCreated() {
    _mesh = std::make_shared<Mesh>("Tracked hand");
    if (MeshRenderer* renderer = GetComponent<MeshRenderer>()) renderer->SetMesh(_mesh);
}

void HandSkeletonMesh::OnAfterEveryFrame() {
    const MeshRenderer* renderer = GetComponent<MeshRenderer>();
    // A hidden hand is written again once it shows.
    if (!renderer || !renderer->IsEnabled()) return;
    const TrackedHand* hand = GetComponent<TrackedHand>();
    const HandSkeleton* skeleton = GetComponent<HandSkeleton>();
    if (!skeleton || !skeleton->IsInitialized() || (hand && !hand->IsTracked())) {
        Clear();
        return;
    }
    Write(*skeleton);
}

void HandSkeletonMesh::Clear() {
    if (_capsules == 0) return;
    _capsules = 0;
    _mesh->Clear();
    if (MeshRenderer* renderer = GetComponent<MeshRenderer>()) renderer->SetMesh(_mesh);
}

bool HandSkeletonMesh::JoinsAreLive() const {
    if (_joins.empty()) return false;
    for (const auto& [from, to] : _joins) {
        if (!from || !to) return false;
    }
    return true;
}

// Every bone from its parent bone, then the knuckles; found again only when the skeleton is rebuilt
// (its old bones are gone then).
void HandSkeletonMesh::FindJoins(const HandSkeleton& skeleton) {
    _joins.clear();
    const Transform& space = GetTransform();
    for (const HandSkeletonBone& bone : skeleton.Bones()) {
        Transform* transform = bone.transform.Get();
        Transform* parent = transform ? transform->Parent() : nullptr;
        if (!parent || parent == &space) continue;
        for (const HandSkeletonBone& other : skeleton.Bones()) {
            if (other.transform.Get() == parent) _joins.emplace_back(parent, transform);
        }
    }
    for (const auto& [from, to] : KNUCKLES) {
        Transform* a = skeleton.Bone(from);
        Transform* b = skeleton.Bone(to);
        if (a && b) _joins.emplace_back(a, b);
    }
}

void HandSkeletonMesh::Write(const HandSkeleton& skeleton) {
    if (!JoinsAreLive()) FindJoins(skeleton);
    const Transform& space = GetTransform();
    const std::size_t perCapsule = Template().offsets.size();
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    vertices.reserve(_joins.size() * perCapsule);
    normals.reserve(_joins.size() * perCapsule);
    for (const auto& [from, to] : _joins) {
        AddCapsule(vertices, normals, space.InverseTransformPoint(from->Position()),
                   space.InverseTransformPoint(to->Position()), boneRadius);
    }
    const int capsules = static_cast<int>(_joins.size());
    _mesh->SetVertices(std::move(vertices));
    _mesh->SetNormals(std::move(normals));
    if (capsules != _capsules) _mesh->SetTriangles(CapsuleTriangles(_joins.size()));
    _capsules = capsules;
    // The renderer files the hand anew where its bounds now are.
    if (MeshRenderer* renderer = GetComponent<MeshRenderer>()) renderer->SetMesh(_mesh);
}

}  // namespace ballpoint
