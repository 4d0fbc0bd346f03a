/*
 * Copies a hierarchy in two passes: first the bare objects and components, then their fields. The
 * first pass fills _objects, _components and _map; the second calls back into Remap through the
 * fields that hold references. The order matters because a field may refer to an object that comes
 * later in the walk, so every copy must exist before any field is copied.
 */
#include "engine/content/HierarchyCopier.h"

#include <algorithm>

#include "engine/content/ContentRegistry.h"
#include "engine/content/RecordValueTypeOf.h"
#include "engine/content/StagingScene.h"
#include "engine/content/TypeDescription.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace ballpoint {

namespace {

void CopyFields(const TypeDescription& description, const void* source, void* target,
                const ReferenceRemapper& remapper) {
    for (const FieldDescription& field : description.Fields()) {
        if (field.Type().HoldsReferences()) {
            field.Access().CopyRemapped(source, target, remapper);
        } else {
            field.Access().Copy(source, target);
        }
    }
}

}  // namespace

SceneObject& HierarchyCopier::Copy(const SceneObject& original, Scene& scene, Transform* parent,
                                   const std::optional<WorldPose>& pose) {
    // The lists describe one copy only; entries left from an earlier call would remap references
    // to that call's copies.
    _objects.clear();
    _components.clear();
    _map.clear();

    // Under a parent, the root too starts where no hook runs and joins the parent's scene at the end.
    SceneObject& root = (parent ? StagingScene() : scene).CreateObject(original.Name());
    root.SetActive(false);
    CopyStructure(original, root);
    // Only now: the parent may lie inside the original, whose walk must not meet the copy.
    if (parent) root.GetTransform().SetParent(parent, false);
    // Remap searches by binary search, so the map must be sorted before the first CopyFields
    // below.
    std::sort(_map.begin(), _map.end(), [](const MapEntry& a, const MapEntry& b) { return a.index < b.index; });

    for (const ComponentPair& pair : _components) {
        CopyFields(*pair.description, pair.description->OwnerOf(*pair.original), pair.description->OwnerOf(*pair.copy),
                   *this);
    }
    ContentRegistry& registry = ContentRegistry::Instance();
    const TypeDescription& objectFields = registry.SceneObjectDescription();
    const TypeDescription& poseFields = registry.TransformDescription();
    // The root last, its "active" field the very last: that is where the copy may go live.
    for (auto it = _objects.rbegin(); it != _objects.rend(); ++it) {
        // CopyStructure notes a parent before its children, so walking backwards finishes the
        // descendants first and the root last.
        const auto& [from, to] = *it;
        CopyFields(poseFields, &from->GetTransform(), &to->GetTransform(), *this);
        // Set after the pose fields, which would otherwise overwrite it, and with the parent
        // already attached. Only the root takes the pose; children keep their local ones.
        if (to == &root && pose) to->GetTransform().SetPositionAndRotation(pose->position, pose->rotation);
        CopyFields(objectFields, from, to, *this);
    }
    return root;
}

// Walks parent first and recurses into living children. Components are created with default
// fields; only their enabled state is set here.
void HierarchyCopier::CopyStructure(const SceneObject& original, SceneObject& copy) {
    _objects.emplace_back(&original, &copy);
    Note(original, copy);
    Note(original.GetTransform(), copy.GetTransform());

    ContentRegistry& registry = ContentRegistry::Instance();
    const auto& components = original.Components();
    // The transform comes first and is part of the object; its pose is copied with the object.
    for (std::size_t i = 1; i < components.size(); ++i) {
        const Component& component = *components[i];
        // A component skipped here or below gets no map entry, so copied references to it still
        // point at the original.
        if (!component.IsAlive()) continue;
        const TypeDescription* description = registry.Find(typeid(component));
        std::unique_ptr<Component> made = description ? description->CreateComponent() : nullptr;
        if (!made) {
            Log::Error("Instantiate: component " + RecordNameOf(typeid(component)) + " of '" + original.Name() +
                       "' is not a registered type; it is left out of the copy.");
            continue;
        }
        made->SetEnabled(component.IsEnabled());
        Component& added = copy.AddComponent(std::move(made));
        Note(component, added);
        _components.push_back(ComponentPair{&component, &added, description});
    }

    for (const auto& child : original.Children()) {
        if (!child->IsAlive()) continue;
        // Children start in the staging scene and move under their parent's copy before their own
        // components are added.
        SceneObject& childCopy = StagingScene().CreateObject(child->Name());
        childCopy.GetTransform().SetParent(&copy.GetTransform(), false);
        CopyStructure(*child, childCopy);
    }
}

void HierarchyCopier::Note(const Object& original, Object& copy) {
    const ObjectId id = original.Id();
    _map.push_back(MapEntry{id.index, id.generation, &copy});
}

// Both index and generation must match: an object that reuses a slot has the same index but
// another generation, and is left as it is.
Object* HierarchyCopier::Remap(Object* original) const {
    if (!original) return nullptr;
    const ObjectId id = original->Id();
    auto found = std::lower_bound(_map.begin(), _map.end(), id.index,
                                  [](const MapEntry& entry, std::uint32_t index) { return entry.index < index; });
    if (found != _map.end() && found->index == id.index && found->generation == id.generation) return found->copy;
    return original;
}

}  // namespace ballpoint
