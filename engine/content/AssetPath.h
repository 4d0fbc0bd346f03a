#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ballpoint {

// The canonical form of an asset path written in content: relative to the content folder, '/'
// separated, no "." or ".." parts, ending in ".json". nullopt for a path that is not one (an
// absolute path, one that leaves the folder, another extension).
std::optional<std::string> NormalizeAssetPath(std::string_view path);
// The same for a file of any extension (textures, meshes, sounds).
std::optional<std::string> NormalizeContentPath(std::string_view path);

}  // namespace ballpoint
