#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/content/ReferenceRemapper.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace ballpoint {

class Component;
class Object;
class Scene;
class SceneObject;
class Transform;
class TypeDescription;

// Deep-copies a scene object with its children and components through their descriptions; no
// JSON is involved. References that point inside the copied hierarchy are remapped to the copies,
// all others keep their targets. The copy's root stays inactive until every field is set, then
// takes the original's active flag, so creation hooks see a complete copy.
class HierarchyCopier final : private ReferenceRemapper {
public:
    struct WorldPose {
        Vector3 position;
        Quaternion rotation;
    };

    // The copy is made under `parent` when given (its local pose as in the original), else in `scene`;
    // at `pose` in world space when given. Components of unregistered types cannot be copied: they
    // are left out with an error in the log.
    SceneObject& Copy(const SceneObject& original, Scene& scene, Transform* parent,
                      const std::optional<WorldPose>& pose = std::nullopt);

    // After Copy: the copy of an original object or component of the last copy, else `original`.
    Object* Remap(Object* original) const override;

private:
    struct ComponentPair {
        const Component* original;
        Component* copy;
        const TypeDescription* description;
    };

    void CopyStructure(const SceneObject& original, SceneObject& copy);
    void Note(const Object& original, Object& copy);

    std::vector<std::pair<const SceneObject*, SceneObject*>> _objects;
    std::vector<ComponentPair> _components;
    // Original slot index and generation, copy: sorted by index for lookup.
    struct MapEntry {
        std::uint32_t index;
        std::uint32_t generation;
        Object* copy;
    };
    std::vector<MapEntry> _map;
};

}  // namespace ballpoint
