#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ballpoint {

class HandSkeleton;
class Mesh;
class Transform;

// Draws the tracked hand of its object: a capsule along every bone of the HandSkeleton beside it,
// from the bone's parent joint to its own, and across the knuckles, written after every frame into
// the mesh of the MeshRenderer on the same object (in the object's own space). While the runtime
// does not track the hand the mesh is empty, so a lost hand is not left standing where it was.
// That renderer stays the one switch for showing the hand (the hand-tracking system's
// SetHandTrackingRenderers), and its object's layer says which camera draws it.
class HandSkeletonMesh final : public Component {
public:
    static void Describe(Describer<HandSkeletonMesh>& describer);

    float boneRadius = 0.008f;

    // Null before creation.
    const Mesh* GetMesh() const { return _mesh.get(); }
    // Capsules in the mesh as last written.
    int CapsuleCount() const { return _capsules; }

protected:
    void OnCreated() override;
    void OnAfterEveryFrame() override;

private:
    void Write(const HandSkeleton& skeleton);
    void Clear();
    bool JoinsAreLive() const;
    void FindJoins(const HandSkeleton& skeleton);

    std::shared_ptr<Mesh> _mesh;
    int _capsules = 0;
    // The joints each capsule runs between.
    std::vector<std::pair<Ref<Transform>, Ref<Transform>>> _joins;
};

}  // namespace ballpoint
