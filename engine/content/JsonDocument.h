#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

namespace ballpoint {

// Parsing content text, with errors as one line naming the file, line and column.
class JsonDocument {
public:
    static Result<nlohmann::json> Parse(std::string_view text, const std::string& displayName);
    static Result<nlohmann::json> ReadFile(const std::filesystem::path& path, const std::string& displayName);
};

}  // namespace ballpoint
