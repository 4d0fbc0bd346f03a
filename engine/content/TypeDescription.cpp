/*
 * Collects what describing code adds and answers lookups over it. Names are compared exactly and
 * in order of adding, so the first of two equal names is found. Pointers from FindField and
 * FindMethod hold until the next add of that kind, which may move the entries.
 */
#include "engine/content/TypeDescription.h"

#include "engine/content/Asset.h"
#include "engine/core/Component.h"

namespace ballpoint {

TypeDescription::TypeDescription(std::string name, std::type_index type, Category category)
    : _name(std::move(name)), _type(type), _category(category) {}

std::unique_ptr<Component> TypeDescription::CreateComponent() const {
    return _createComponent ? _createComponent() : nullptr;
}

std::shared_ptr<Asset> TypeDescription::CreateAsset() const { return _createAsset ? _createAsset() : nullptr; }

const FieldDescription* TypeDescription::FindField(std::string_view name) const {
    for (const FieldDescription& field : _fields) {
        if (field.Name() == name) return &field;
    }
    return nullptr;
}

const MethodDescription* TypeDescription::FindMethod(std::string_view name) const {
    for (const MethodDescription& method : _methods) {
        if (method.Name() == name) return &method;
    }
    return nullptr;
}

bool TypeDescription::HoldsReferences() const {
    // -1 means not computed yet. The 0 is stored before the loop, so a type whose fields lead back
    // to itself gets an answer instead of endless recursion.
    if (_holdsReferences < 0) {
        _holdsReferences = 0;
        for (const FieldDescription& field : _fields) {
            if (field.Type().HoldsReferences()) _holdsReferences = 1;
        }
    }
    return _holdsReferences == 1;
}

void TypeDescription::AddField(FieldDescription field) {
    _fields.push_back(std::move(field));
    // A new field can change the answer, so it is computed again on the next question.
    _holdsReferences = -1;
}

void TypeDescription::AddMethod(MethodDescription method) { _methods.push_back(std::move(method)); }

void TypeDescription::SetComponentFactory(std::unique_ptr<Component> (*create)(), void* (*owner)(Component&)) {
    _createComponent = create;
    _componentOwner = owner;
}

void TypeDescription::SetAssetFactory(std::shared_ptr<Asset> (*create)(), void* (*owner)(Asset&)) {
    _createAsset = create;
    _assetOwner = owner;
}

}  // namespace ballpoint
