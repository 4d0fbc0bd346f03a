#pragma once

#include <map>
#include <set>
#include <string>
#include <variant>

namespace ballpoint {

// A stored setting keeps the type it was last set with; the variant index is that type.
using SettingsValue = std::variant<int, float, std::string>;

// Keyed by text with lookups by string_view, so reading a setting never allocates.
using SettingsMap = std::map<std::string, SettingsValue, std::less<>>;
using SettingsKeySet = std::set<std::string, std::less<>>;

}  // namespace ballpoint
