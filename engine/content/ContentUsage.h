#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace ballpoint {

// The component types registered for content that no scene under scenes/ and no prefab under
// prefabs/ holds, prefab instances and nested prefabs included, sorted by name. Types that a file
// cannot add (bases that only describe fields) are left out. Fails on the first file that does not
// load. Needs no engine.
Result<std::vector<std::string>> ComponentTypesNoContentHolds(const std::filesystem::path& contentRoot);

}  // namespace ballpoint
