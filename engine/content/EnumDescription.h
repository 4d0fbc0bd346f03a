#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace ballpoint {

// The authored names of an enumeration and their stored values. Content may give either.
class EnumDescription {
public:
    struct Entry {
        std::string name;
        std::int64_t value;
    };

    EnumDescription(std::string name, std::type_index type, std::vector<Entry> entries);

    const std::string& Name() const { return _name; }
    std::type_index Type() const { return _type; }
    const std::vector<Entry>& Entries() const { return _entries; }

    std::optional<std::int64_t> ValueOf(std::string_view name) const;
    // The first name of that value; nullptr for a value without one.
    const std::string* NameOf(std::int64_t value) const;
    // "Right, Left": for messages.
    std::string NameList() const;

private:
    std::string _name;
    std::type_index _type;
    std::vector<Entry> _entries;
};

}  // namespace ballpoint
