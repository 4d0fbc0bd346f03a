#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace ballpoint {

// Local ids in scene and prefab files are texts or whole numbers; 7 and "7" are the same id.
inline bool IsLocalId(const nlohmann::json& id) { return id.is_string() || id.is_number_integer(); }

inline std::string LocalIdText(const nlohmann::json& id) {
    if (id.is_string()) return id.get<std::string>();
    if (id.is_number_unsigned()) return std::to_string(id.get<std::uint64_t>());
    return std::to_string(id.get<std::int64_t>());
}

}  // namespace ballpoint
