#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace ballpoint {

// A file that layers above the content library read at start, checked by the code that loads it.
struct RequiredContentFile {
    std::string path;  // relative to the content folder
    // Gets the file and the name to show for it; an Error is one line naming the place.
    std::function<Result<void>(const std::filesystem::path& file, const std::string& displayName)> check;
};

// Validates every file of a content folder: the build list, every scene under scenes/, every
// prefab under prefabs/ and data asset under data/, every required file (which must exist), and
// that every other .json file parses. Writes one line per faulty file (file, object path, field,
// what is wrong; control characters escaped) and a summary line. Returns the exit status: 0 when
// everything is valid, 1 otherwise. Needs no engine.
int RunContentCheck(const std::filesystem::path& contentRoot, std::ostream& out,
                    const std::vector<RequiredContentFile>& required = {});

}  // namespace ballpoint
