/*
 * Translates between an enumeration's names and stored values by scanning the entries in the order
 * given, so the first match wins when a name or value is repeated.
 */
#include "engine/content/EnumDescription.h"

namespace ballpoint {

EnumDescription::EnumDescription(std::string name, std::type_index type, std::vector<Entry> entries)
    : _name(std::move(name)), _type(type), _entries(std::move(entries)) {}

std::optional<std::int64_t> EnumDescription::ValueOf(std::string_view name) const {
    for (const Entry& entry : _entries) {
        if (entry.name == name) return entry.value;
    }
    return std::nullopt;
}

// The pointer refers into this description's own entries, so it must not outlive the description.
const std::string* EnumDescription::NameOf(std::int64_t value) const {
    for (const Entry& entry : _entries) {
        if (entry.value == value) return &entry.name;
    }
    return nullptr;
}

std::string EnumDescription::NameList() const {
    std::string list;
    for (const Entry& entry : _entries) {
        if (!list.empty()) list += ", ";
        list += entry.name;
    }
    return list;
}

}  // namespace ballpoint
