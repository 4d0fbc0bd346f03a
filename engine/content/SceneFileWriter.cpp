/*
 * Walks live objects and builds JSON in the layout that SceneFileReader takes. TreeWriter first
 * numbers the given roots and what lies under them, then Object writes one tree at a time and
 * looks the ids up. Numbering first lets a reference name an object that is written later.
 * WriteAsset needs no numbering and works from the asset's description alone.
 */
#include "engine/content/SceneFileWriter.h"

#include <unordered_map>

#include "engine/content/Asset.h"
#include "engine/content/ContentRegistry.h"
#include "engine/content/ValueWriter.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace ballpoint {

namespace {

using Json = nlohmann::json;

class TreeWriter {
public:
    explicit TreeWriter(const std::vector<const SceneObject*>& roots) {
        for (const SceneObject* root : roots) Number(*root);
    }

    Json Object(const SceneObject& object) const {
        ContentRegistry& registry = ContentRegistry::Instance();
        const ValueWriter writer([this](const ballpoint::Object* target) { return IdOf(target); });
        Json node = Json::object();
        node["id"] = IdOf(&object);
        node.update(writer.WriteFields(registry.SceneObjectDescription(), &object));
        // Pose fields sit beside the object's own on the node, where the reader looks for them. On
        // an equal key this later update would win.
        node.update(writer.WriteFields(registry.TransformDescription(), &object.GetTransform()));
        Json components = Json::array();
        for (const auto& owned : object.Components()) {
            const Component& component = *owned;
            // The transform is already written as pose fields, and the reader refuses a component
            // of type "Transform".
            if (&component == &object.GetTransform() || !component.IsAlive()) continue;
            const TypeDescription* description = registry.Find(typeid(component));
            if (!description || description->GetCategory() != TypeDescription::Category::Component) continue;
            Json entry = {{"type", description->Name()}, {"id", IdOf(&component)}};
            if (!component.IsEnabled()) entry["enabled"] = false;
            entry["fields"] = writer.WriteFields(*description, description->OwnerOf(component));
            components.push_back(std::move(entry));
        }
        if (!components.empty()) node["components"] = std::move(components);
        Json children = Json::array();
        for (const auto& child : object.Children()) {
            if (child->IsAlive()) children.push_back(Object(*child));
        }
        if (!children.empty()) node["children"] = std::move(children);
        return node;
    }

private:
    // The size is read before the new entry goes in. The transform takes a map entry too, so ids
    // are unique but have gaps: a root gets 1, its first other component 3, and a child after that
    // 4.
    void Number(const SceneObject& object) {
        _ids[&object] = static_cast<int>(_ids.size()) + 1;
        // References to a transform are written as the object's id: that is how files name them.
        _ids[&object.GetTransform()] = _ids[&object];
        for (const auto& component : object.Components()) {
            if (component.get() != &object.GetTransform()) _ids[component.get()] = static_cast<int>(_ids.size()) + 1;
        }
        for (const auto& child : object.Children()) Number(*child);
    }

    // Gives JSON null for nullptr and for targets outside the numbered trees.
    Json IdOf(const ballpoint::Object* target) const {
        auto found = _ids.find(target);
        return found == _ids.end() ? Json(nullptr) : Json(found->second);
    }

    std::unordered_map<const ballpoint::Object*, int> _ids;
};

}  // namespace

Json SceneFileWriter::WriteScene(const std::vector<const SceneObject*>& roots) {
    // One writer numbers the roots together, so references from one root to another resolve.
    const TreeWriter writer(roots);
    Json objects = Json::array();
    for (const SceneObject* root : roots) objects.push_back(writer.Object(*root));
    return Json{{"objects", std::move(objects)}};
}

Json SceneFileWriter::WritePrefab(const SceneObject& root) {
    const TreeWriter writer({&root});
    return Json{{"root", writer.Object(root)}};
}

Json SceneFileWriter::WriteAsset(const Asset& asset) {
    const TypeDescription* description = ContentRegistry::Instance().Find(typeid(asset));
    // SetAssetFactory stores factory and owner together, so passing this check also means OwnerOf
    // has a function to call.
    if (!description || !description->CanCreate()) return nullptr;
    const ValueWriter writer([](const Object*) { return Json(nullptr); });
    return Json{{"type", description->Name()},
                {"fields", writer.WriteFields(*description, description->OwnerOf(asset))}};
}

}  // namespace ballpoint
