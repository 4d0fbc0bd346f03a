/*
 * Picks the target scene and hands the work to a HierarchyCopier; the prefab overloads pass on the
 * prefab's root.
 */
#include "engine/content/Instantiate.h"

#include "engine/content/HierarchyCopier.h"
#include "engine/content/Prefab.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace ballpoint {

namespace {

// A parent that is in no scene counts like no parent here.
Scene& TargetScene(Transform* parent) {
    if (parent && parent->Owner().GetScene()) return *parent->Owner().GetScene();
    return Engine::Current().Scenes().SceneForNewObjects();
}

}  // namespace

SceneObject& Instantiate(const SceneObject& original, Transform* parent) {
    // Each call has its own copier, so a creation hook that instantiates something else during
    // Copy can't disturb the maps of the copy in progress.
    HierarchyCopier copier;
    return copier.Copy(original, TargetScene(parent), parent);
}

SceneObject& Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
    HierarchyCopier copier;
    return copier.Copy(original, TargetScene(parent), parent, HierarchyCopier::WorldPose{position, rotation});
}

SceneObject& Instantiate(const Prefab& prefab, Transform* parent) { return Instantiate(prefab.Root(), parent); }

SceneObject& Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
    return Instantiate(prefab.Root(), position, rotation, parent);
}

}  // namespace ballpoint
