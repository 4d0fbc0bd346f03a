#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/content/EnumDescription.h"
#include "engine/content/TypeDescription.h"

namespace ballpoint {

// Every described component type, data-asset type and enumeration of the process, by content name
// and by C++ type. Types register at static initialisation (Registration.h); their descriptions are
// built on first lookup, after every registration is in. The scene object's own fields and the
// transform pose are registered here too.
//
// Registrations in a static library survive only in object files the program links: a component
// that only content files name must sit in a library linked whole (or in the executable).
class ContentRegistry {
public:
    using DescribeFunction = void (*)(TypeDescription&);

    static ContentRegistry& Instance();

    const TypeDescription* FindComponent(std::string_view name);
    const TypeDescription* FindAssetType(std::string_view name);
    // Any registered type (component, data asset, the scene object).
    const TypeDescription* Find(std::type_index type);
    const EnumDescription* FindEnum(std::type_index type) const;

    const TypeDescription& SceneObjectDescription();
    const TypeDescription& TransformDescription();

    // Registered component names in alphabetical order.
    std::vector<std::string> ComponentNames() const;

    // Behind the registrations. A second registration of a name or type is refused with an error
    // in the log.
    void Register(std::string name, std::type_index type, TypeDescription::Category category,
                  DescribeFunction describe);
    void RegisterEnum(EnumDescription description);

private:
    struct Entry {
        std::unique_ptr<TypeDescription> description;
        DescribeFunction describe;
        bool built = false;
    };

    ContentRegistry();
    const TypeDescription* Ready(Entry* entry);

    std::vector<std::unique_ptr<Entry>> _entries;
    std::unordered_map<std::type_index, Entry*> _byType;
    std::map<std::string, Entry*, std::less<>> _components;
    std::map<std::string, Entry*, std::less<>> _assets;
    std::unordered_map<std::type_index, std::unique_ptr<EnumDescription>> _enums;
};

}  // namespace ballpoint
