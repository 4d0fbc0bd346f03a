#pragma once

#include <filesystem>
#include <iosfwd>

namespace ballpoint {

// Validates every file of a content folder: the build list, every scene under scenes/, every
// prefab under prefabs/ and data asset under data/, and that every other .json file parses.
// Writes one line per faulty file (file, object path, field, what is wrong) and a summary line.
// Returns the exit status: 0 when everything is valid, 1 otherwise. Needs no engine.
int RunContentCheck(const std::filesystem::path& contentRoot, std::ostream& out);

}  // namespace ballpoint
