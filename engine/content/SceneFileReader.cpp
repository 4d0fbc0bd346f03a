/*
 * Turns a parsed scene or prefab document into live objects. Build walks the tree parent first: it
 * creates an object or copies a prefab, notes its id, reads its own fields, adds components with
 * default values and queues a PendingObject. Once the tree stands, the queue is replayed in the
 * same order, reading component fields and then prefab overrides, so _ids is complete when a
 * component field asks FindLocalId. The queue points into the JSON, which must stay alive and
 * unchanged until the read ends. _ids, _pending and _error are not reset between calls, so one
 * reader serves one document.
 */
#include "engine/content/SceneFileReader.h"

#include <nlohmann/json.hpp>

#include "engine/content/AssetPath.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/ContentRegistry.h"
#include "engine/content/HierarchyCopier.h"
#include "engine/content/LocalId.h"
#include "engine/content/Prefab.h"
#include "engine/content/StagingScene.h"
#include "engine/content/ValueReader.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace ballpoint {

namespace {

using Json = nlohmann::json;

// Keys that Build handles itself instead of looking them up as described fields. "name" is not
// among them: Build uses it for the path, but it must also be a described field to be accepted.
bool IsStructureKey(const std::string& key) {
    return key == "id" || key == "components" || key == "children" || key == "prefab" || key == "overrides";
}

}  // namespace

SceneFileReader::SceneFileReader(ContentLibrary& library, std::string displayName)
    : _library(library), _place(std::move(displayName)) {}

// Keeps the first message and drops later ones, so the innermost failure, which knows its place
// best, is the one reported. Returns false so that a bool method can end with `return Fail(...)`.
bool SceneFileReader::Fail(const std::string& what) {
    if (_error.empty()) _error = _place.Message(what);
    return false;
}

// Stops at the first failure; objects made until then stay in `scene`.
Result<void> SceneFileReader::ReadScene(const Json& document, Scene& scene) {
    if (scene.IsLoaded()) return Error{_place.Message("cannot be read into a scene that is loaded already")};
    // The size check refuses keys beside "objects", so a stray key is an error instead of being
    // ignored.
    if (!document.is_object() || !document.contains("objects") || document.size() != 1) {
        Fail("a scene file is an object {\"objects\": [...]}");
        return Error{_error};
    }
    const Json& objects = document["objects"];
    if (!objects.is_array()) {
        Fail("\"objects\" must be a list of scene objects");
        return Error{_error};
    }
    for (const Json& node : objects) {
        if (!Build(node, scene, nullptr, "", 0)) return Error{_error};
    }
    for (const PendingObject& pending : _pending) {
        // After the first pass _place still names the last object built, so the path is set again
        // for messages.
        _place.objectPath = pending.path;
        for (const PendingComponent& component : pending.components) {
            if (!ReadComponentFields(component)) return Error{_error};
        }
        if (!ReadOverrides(pending)) return Error{_error};
    }
    return {};
}

// Runs the same two passes for a single root. The root is returned after its fields and overrides
// are read, so a caller does not get a half-filled hierarchy as a success.
Result<SceneObject*> SceneFileReader::ReadPrefab(const Json& document, Scene& scene) {
    if (scene.IsLoaded()) return Error{_place.Message("cannot be read into a scene that is loaded already")};
    if (!document.is_object() || !document.contains("root") || document.size() != 1) {
        Fail("a prefab file is an object {\"root\": {...}}");
        return Error{_error};
    }
    SceneObject* root = Build(document["root"], scene, nullptr, "", 0);
    if (!root) return Error{_error};
    for (const PendingObject& pending : _pending) {
        _place.objectPath = pending.path;
        for (const PendingComponent& component : pending.components) {
            if (!ReadComponentFields(component)) return Error{_error};
        }
        if (!ReadOverrides(pending)) return Error{_error};
    }
    return root;
}

// Makes one object with its subtree, or returns nullptr with the reason in _error. A null `parent`
// makes a root of `scene`; `parentPath` is empty for roots and serves messages.
SceneObject* SceneFileReader::Build(const Json& node, Scene& scene, Transform* parent, const std::string& parentPath,
                                    int depth) {
    // Until the name is read, a message can only point at the parent. The component and field of
    // an earlier node are cleared so that they do not appear in it.
    _place.objectPath = parentPath;
    _place.component.clear();
    _place.field.clear();
    // Roots have depth 0, so depths 0 to 99 pass and a node at depth 100 is refused.
    if (depth >= MAXIMUM_DEPTH) {
        Fail("scene objects nest deeper than " + std::to_string(MAXIMUM_DEPTH) + " levels");
        return nullptr;
    }
    if (!node.is_object()) {
        Fail("expected a scene object {\"name\": ..., \"components\": [...], \"children\": [...]}");
        return nullptr;
    }
    std::string name = "Scene Object";
    if (node.contains("name")) {
        if (!node["name"].is_string()) {
            _place.field = "name";
            Fail("expected a text");
            return nullptr;
        }
        name = node["name"].get<std::string>();
    }
    _place.objectPath = parentPath.empty() ? name : parentPath + "/" + name;

    ContentRegistry& registry = ContentRegistry::Instance();
    const TypeDescription& objectFields = registry.SceneObjectDescription();
    const TypeDescription& poseFields = registry.TransformDescription();
    const bool isInstance = node.contains("prefab");
    // Keys are checked before anything is created, so an unknown key leaves no object behind for
    // this node.
    for (const auto& [key, value] : node.items()) {
        if (key == "overrides" && !isInstance) {
            Fail("\"overrides\" belong to prefab instances (objects with \"prefab\")");
            return nullptr;
        }
        if (!IsStructureKey(key) && !objectFields.FindField(key) && !poseFields.FindField(key)) {
            Fail("unknown field \"" + key + "\" of a scene object");
            return nullptr;
        }
    }

    SceneObject* object = nullptr;
    std::string prefabPath;
    if (isInstance) {
        _place.field = "prefab";
        const Json& value = node["prefab"];
        // A value that is not a text and a path that NormalizeAssetPath refuses both end up empty
        // here and share one message.
        const auto path = value.is_string() ? NormalizeAssetPath(value.get<std::string>()) : std::nullopt;
        if (!path) {
            Fail("expected the path of a prefab file inside the content folder");
            return nullptr;
        }
        if (!_library.AssetExists(*path)) {
            Fail("missing asset \"" + *path + "\"");
            return nullptr;
        }
        auto prefab = _library.LoadPrefab(*path);
        if (!prefab) {
            // The library's message is passed on as it stands; Fail would put this node's place on
            // it.
            if (_error.empty()) _error = prefab.ErrorMessage();
            return nullptr;
        }
        _place.field.clear();
        HierarchyCopier copier;
        object = &copier.Copy(prefab.Value()->Root(), scene, parent);
        // The copy arrives with the name of the prefab's root. A "name" in the node is not applied
        // here but by ReadObjectFields below.
        if (!node.contains("name")) name = object->Name();
        prefabPath = *path;
    } else if (parent) {
        object = &StagingScene().CreateObject(name);
        object->GetTransform().SetParent(parent, false);
    } else {
        object = &scene.CreateObject(name);
    }

    // Computed again because an instance without "name" has just taken the prefab's: for a prefab
    // root "Lamp" under "Desk", the path changes from "Desk/Scene Object" to "Desk/Lamp".
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    _place.objectPath = path;
    if (!NoteId(node, *object)) return nullptr;
    // Object fields hold no references, so they are read at once.
    if (!ReadObjectFields(node, *object, true)) return nullptr;

    // BuildComponents adds nothing to _pending, so the reference to this entry holds during that
    // call. Building the children does add to it and may move the entries, so no reference may be
    // kept across that loop. Queueing before the children also puts a parent ahead of them in the
    // second pass.
    const std::size_t index = _pending.size();
    _pending.push_back(PendingObject{&node, object, path, {}, prefabPath});
    if (node.contains("components") && !BuildComponents(node["components"], *object, _pending[index])) return nullptr;

    if (node.contains("children")) {
        const Json& children = node["children"];
        if (!children.is_array()) {
            Fail("\"children\" must be a list of scene objects");
            return nullptr;
        }
        for (const Json& child : children) {
            if (!Build(child, scene, &object->GetTransform(), path, depth + 1)) return nullptr;
        }
    }
    return object;
}

// Adds the listed components with default values and queues their JSON in `pending` for the second
// pass. On a prefab instance they come on top of the components that the copy already has.
bool SceneFileReader::BuildComponents(const Json& list, SceneObject& object, PendingObject& pending) {
    if (!list.is_array())
        return Fail("\"components\" must be a list of components {\"type\": name, \"fields\": {...}}");
    ContentRegistry& registry = ContentRegistry::Instance();
    for (const Json& entry : list) {
        _place.component.clear();
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            return Fail("expected a component {\"type\": name, \"fields\": {...}}");
        }
        const std::string type = entry["type"].get<std::string>();
        _place.component = type;
        for (const auto& [key, value] : entry.items()) {
            if (key != "type" && key != "id" && key != "enabled" && key != "fields") {
                return Fail("unknown key \"" + key + "\" (a component has type, id, enabled and fields)");
            }
        }
        if (type == "Transform")
            return Fail("every object has its transform; give position, rotation and scale on the object");
        const TypeDescription* description = registry.FindComponent(type);
        if (!description) return Fail("unknown component type");
        std::unique_ptr<Component> component = description->CreateComponent();
        // A type registered with an owner but no factory, such as an abstract base, is found by
        // name but yields no instance.
        if (!component) return Fail("this component type cannot be added by content");
        if (entry.contains("enabled")) {
            if (!entry["enabled"].is_boolean()) {
                _place.field = "enabled";
                return Fail("expected true or false");
            }
            // Set before the object owns the component, so AddComponent already receives it in its
            // authored state.
            component->SetEnabled(entry["enabled"].get<bool>());
        }
        Component& added = object.AddComponent(std::move(component));
        if (!NoteId(entry, added)) return false;
        pending.components.push_back(PendingComponent{&entry, &added, description});
    }
    _place.component.clear();
    return true;
}

// A missing id is fine; nothing in the document can then refer to the target. Objects and
// components share one set of ids, so a component with id "7" fails when an object already has
// "7". The id of a prefab instance stands for the root of its copy.
bool SceneFileReader::NoteId(const Json& node, Object& target) {
    if (!node.contains("id")) return true;
    const Json& id = node["id"];
    if (!IsLocalId(id)) {
        _place.field = "id";
        return Fail("an id is a text or a whole number");
    }
    const std::string text = LocalIdText(id);
    if (!_ids.emplace(text, &target).second) return Fail("duplicate id \"" + text + "\"");
    return true;
}

// Writes the keys of `node` into the object or its transform; a key known to both goes to the
// object. With `skipStructure` the keys that Build handles are passed over. Overrides come without
// it and skip just "components", so a key such as "children" inside an override has to be a
// described field or it fails.
bool SceneFileReader::ReadObjectFields(const Json& node, SceneObject& object, bool skipStructure) {
    ContentRegistry& registry = ContentRegistry::Instance();
    const TypeDescription& objectFields = registry.SceneObjectDescription();
    const TypeDescription& poseFields = registry.TransformDescription();
    ValueReader reader(*this, _place);
    for (const auto& [key, value] : node.items()) {
        if (skipStructure ? IsStructureKey(key) : key == "components") continue;
        bool read = false;
        if (const FieldDescription* field = objectFields.FindField(key)) {
            read = reader.ReadField(*field, value, &object);
        } else if (const FieldDescription* pose = poseFields.FindField(key)) {
            read = reader.ReadField(*pose, value, &object.GetTransform());
        } else {
            return Fail("unknown field \"" + key + "\" of a scene object");
        }
        if (!read) {
            if (_error.empty()) _error = reader.Error();
            return false;
        }
    }
    return true;
}

// Without "fields" the component keeps its defaults. The caller must have set _place.objectPath.
// OwnerOf gives the address of the described type inside the component, which can differ from the
// Component address under multiple inheritance.
bool SceneFileReader::ReadComponentFields(const PendingComponent& pending) {
    if (!pending.node->contains("fields")) return true;
    _place.component = pending.description->Name();
    ValueReader reader(*this, _place);
    if (!reader.ReadFields(*pending.description, (*pending.node)["fields"],
                           pending.description->OwnerOf(*pending.component))) {
        if (_error.empty()) _error = reader.Error();
        return false;
    }
    _place.component.clear();
    return true;
}

// Changes objects inside a prefab copy, keyed by their path from its root. As this runs in the
// second pass, a value may name any local id of the document, and the tree searched by Find also
// holds children that the document added under the instance. Component fields of those children
// are read later, so they replace an override of the same field.
bool SceneFileReader::ReadOverrides(const PendingObject& pending) {
    if (!pending.node->contains("overrides")) return true;
    const Json& overrides = (*pending.node)["overrides"];
    if (!overrides.is_object()) return Fail("\"overrides\" must be an object: path inside the prefab -> changes");
    ContentRegistry& registry = ContentRegistry::Instance();
    for (const auto& [path, changes] : overrides.items()) {
        _place.objectPath = pending.path;
        _place.component.clear();
        SceneObject* target = pending.object;
        // An empty path means the root of the copy. For an instance at "Room/Lamp", the path
        // "Arm/Bulb" makes messages name "Room/Lamp/Arm/Bulb".
        if (!path.empty()) {
            Transform* found = pending.object->GetTransform().Find(path);
            if (!found) return Fail("no object \"" + path + "\" in prefab \"" + pending.prefab + "\" to override");
            target = &found->Owner();
            _place.objectPath += "/" + path;
        }
        if (!changes.is_object()) return Fail("an override is an object of field values and \"components\"");
        if (!ReadObjectFields(changes, *target, false)) return false;
        if (!changes.contains("components")) continue;
        const Json& components = changes["components"];
        if (!components.is_object()) return Fail("\"components\" of an override maps component types to their fields");
        for (const auto& [type, fields] : components.items()) {
            _place.component = type;
            const TypeDescription* description = registry.FindComponent(type);
            if (!description) return Fail("unknown component type");
            Component* component = nullptr;
            for (const auto& owned : target->Components()) {
                Component& candidate = *owned;
                // Compares the exact dynamic type, so naming a base type does not reach a derived
                // component. Of two components of the same type, the first in the list is changed.
                if (std::type_index(typeid(candidate)) == description->Type()) {
                    component = &candidate;
                    break;
                }
            }
            if (!component) return Fail("the object has no such component to override");
            ValueReader reader(*this, _place);
            if (!reader.ReadFields(*description, fields, description->OwnerOf(*component))) {
                if (_error.empty()) _error = reader.Error();
                return false;
            }
        }
    }
    return true;
}

// Returns nullptr for an id the document does not have. Component fields ask in the second pass,
// when ids further down are known too.
Object* SceneFileReader::FindLocalId(const std::string& id) {
    auto found = _ids.find(id);
    return found == _ids.end() ? nullptr : found->second;
}

bool SceneFileReader::AssetExists(const std::string& path) { return _library.AssetExists(path); }

Result<std::shared_ptr<Asset>> SceneFileReader::LoadAsset(const std::string& path) { return _library.LoadAsset(path); }

}  // namespace ballpoint
