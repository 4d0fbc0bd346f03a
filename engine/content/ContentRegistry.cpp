/*
 * Stores registrations cheaply and turns them into descriptions on demand. Register and
 * RegisterEnum fill the maps; the Find functions look an entry up and pass it through Ready, which
 * runs its describe function the first time. One description can therefore look up another
 * whatever order the two were registered in. The free functions at the end answer naming and
 * description questions for the value types through the same registry.
 */
#include "engine/content/ContentRegistry.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/content/CoreDescriptions.h"
#include "engine/content/EnumValueType.h"
#include "engine/content/RecordValueType.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace ballpoint {

ContentRegistry& ContentRegistry::Instance() {
    // Built by the first call, so the registry exists for a registration that runs during static
    // initialisation, whichever source file comes first.
    static ContentRegistry registry;
    return registry;
}

// Hands itself over because a call to Instance() from inside this constructor would re-enter the
// initialisation of the static.
ContentRegistry::ContentRegistry() { RegisterCoreDescriptions(*this); }

void ContentRegistry::Register(std::string name, std::type_index type, TypeDescription::Category category,
                               DescribeFunction describe) {
    // Components and data assets have separate name maps, so one of each may share a name. A type
    // of any other category is checked against the component names, though it is not added to them
    // below.
    auto& byName = category == TypeDescription::Category::Asset ? _assets : _components;
    if (_byType.contains(type) || byName.contains(name)) {
        Log::Error("Content type '" + name + "' is registered twice; the second registration is ignored.");
        return;
    }
    auto entry = std::make_unique<Entry>();
    entry->description = std::make_unique<TypeDescription>(name, type, category);
    entry->describe = describe;
    Entry* added = entry.get();
    // The vector owns the entries and the maps hold plain pointers to them. Growing the vector
    // moves only the unique_ptrs, so those pointers stay valid.
    _entries.push_back(std::move(entry));
    _byType[type] = added;
    // Types of other categories have no content name to be found by; only Find reaches them, by
    // C++ type.
    if (category == TypeDescription::Category::Component || category == TypeDescription::Category::Asset) {
        byName[std::move(name)] = added;
    }
}

void ContentRegistry::RegisterEnum(EnumDescription description) {
    const std::type_index type = description.Type();
    if (_enums.contains(type)) {
        Log::Error("Enumeration '" + description.Name() + "' is registered twice; the second registration is ignored.");
        return;
    }
    _enums[type] = std::make_unique<EnumDescription>(std::move(description));
}

const TypeDescription* ContentRegistry::Ready(Entry* entry) {
    if (!entry) return nullptr;
    if (!entry->built) {
        // Marked first: a description that names its own type (a base lookup gone round) sees it as is.
        entry->built = true;
        if (entry->describe) entry->describe(*entry->description);
    }
    return entry->description.get();
}

const TypeDescription* ContentRegistry::FindComponent(std::string_view name) {
    auto found = _components.find(name);
    return found == _components.end() ? nullptr : Ready(found->second);
}

const TypeDescription* ContentRegistry::FindAssetType(std::string_view name) {
    auto found = _assets.find(name);
    return found == _assets.end() ? nullptr : Ready(found->second);
}

const TypeDescription* ContentRegistry::Find(std::type_index type) {
    auto found = _byType.find(type);
    return found == _byType.end() ? nullptr : Ready(found->second);
}

const EnumDescription* ContentRegistry::FindEnum(std::type_index type) const {
    auto found = _enums.find(type);
    return found == _enums.end() ? nullptr : found->second.get();
}

// Dereferenced without a check, which relies on the constructor having registered this type; the
// same goes for the transform below.
const TypeDescription& ContentRegistry::SceneObjectDescription() { return *Find(typeid(SceneObject)); }

const TypeDescription& ContentRegistry::TransformDescription() { return *Find(typeid(Transform)); }

std::vector<std::string> ContentRegistry::ComponentNames() const {
    std::vector<std::string> names;
    // The map is sorted by name, which gives the promised order, and no description is built just
    // to list names.
    for (const auto& [name, entry] : _components) names.push_back(name);
    return names;
}

// Small lookups the value-type templates need without including the registry.

const EnumDescription* EnumValueType::Description() const { return ContentRegistry::Instance().FindEnum(CppType()); }

bool RecordValueType::HoldsReferences() const { return Description().HoldsReferences(); }

std::string RegisteredNameOr(std::type_index type, const char* fallback) {
    const TypeDescription* description = ContentRegistry::Instance().Find(type);
    // The fallback must not be null for an unregistered type, since a std::string is made from it.
    return description ? description->Name() : fallback;
}

std::string RegisteredAssetNameOr(std::type_index type, const char* fallback) {
    return RegisteredNameOr(type, fallback);
}

const TypeDescription* DescriptionOfBase(std::type_index type, const TypeDescription* (*describeRecord)()) {
    // A registered description takes precedence; describeRecord is called only for a type the
    // registry does not know.
    if (const TypeDescription* registered = ContentRegistry::Instance().Find(type)) return registered;
    return describeRecord();
}

std::string RecordNameOf(std::type_index type) {
    int status = 0;
    // The demangler allocates its result with malloc, so it is copied into a string and then
    // released with free, which accepts the null left by a failure. In that case the raw type name
    // is used.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // The readable part is the class name itself, without namespaces.
    if (const auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

}  // namespace ballpoint
