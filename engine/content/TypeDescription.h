#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/content/FieldDescription.h"
#include "engine/content/MethodDescription.h"

namespace ballpoint {

class Asset;
class Component;

// The one description of a described C++ type: its name in content files, its authored fields in
// order, and for components their bindable methods and factory, for data assets their factory.
// Loading, cloning, writing and error messages all read this; nothing else lists the fields.
class TypeDescription {
public:
    enum class Category { Component, Asset, Record, SceneObject };

    TypeDescription(std::string name, std::type_index type, Category category);
    TypeDescription(const TypeDescription&) = delete;
    TypeDescription& operator=(const TypeDescription&) = delete;

    const std::string& Name() const { return _name; }
    std::type_index Type() const { return _type; }
    Category GetCategory() const { return _category; }

    const std::vector<FieldDescription>& Fields() const { return _fields; }
    const FieldDescription* FindField(std::string_view name) const;
    const std::vector<MethodDescription>& Methods() const { return _methods; }
    const MethodDescription* FindMethod(std::string_view name) const;
    // Some field holds references, so a copy must remap (computed once).
    bool HoldsReferences() const;

    // Components: a new default instance, or nullptr for types that cannot be added (the transform).
    std::unique_ptr<Component> CreateComponent() const;
    bool CanCreate() const { return _createComponent || _createAsset; }
    // The described object inside a component of this type.
    void* OwnerOf(Component& component) const { return _componentOwner(component); }
    const void* OwnerOf(const Component& component) const { return _componentOwner(const_cast<Component&>(component)); }
    // Data assets.
    std::shared_ptr<Asset> CreateAsset() const;
    void* OwnerOf(Asset& asset) const { return _assetOwner(asset); }
    const void* OwnerOf(const Asset& asset) const { return _assetOwner(const_cast<Asset&>(asset)); }

    // Used while describing (Describer, registrations).
    void AddField(FieldDescription field);
    void AddMethod(MethodDescription method);
    void SetComponentFactory(std::unique_ptr<Component> (*create)(), void* (*owner)(Component&));
    void SetAssetFactory(std::shared_ptr<Asset> (*create)(), void* (*owner)(Asset&));
    void SetComponentOwner(void* (*owner)(Component&)) { _componentOwner = owner; }

private:
    std::string _name;
    std::type_index _type;
    Category _category;
    std::vector<FieldDescription> _fields;
    std::vector<MethodDescription> _methods;
    std::unique_ptr<Component> (*_createComponent)() = nullptr;
    void* (*_componentOwner)(Component&) = nullptr;
    std::shared_ptr<Asset> (*_createAsset)() = nullptr;
    void* (*_assetOwner)(Asset&) = nullptr;
    mutable int _holdsReferences = -1;
};

}  // namespace ballpoint
