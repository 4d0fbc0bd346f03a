/*
 * Brings content paths to one spelling, so that equal files compare equal as text.
 * NormalizeAssetPath runs the general form first and then checks the extension on its result.
 */
#include "engine/content/AssetPath.h"

#include <vector>

namespace ballpoint {

std::optional<std::string> NormalizeAssetPath(std::string_view path) {
    auto normal = NormalizeContentPath(path);
    // The length test refuses a bare ".json".
    if (!normal || normal->size() <= 5 || normal->compare(normal->size() - 5, 5, ".json") != 0) return std::nullopt;
    return normal;
}

std::optional<std::string> NormalizeContentPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // "data//levels/./Level1.json" becomes "data/levels/Level1.json". A trailing slash gives one
    // last empty part, which is dropped.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        // Refused rather than resolved, so even "a/../b" fails.
        if (part == "..") return std::nullopt;
        if (!part.empty() && part != ".") parts.push_back(part);
        start = end + 1;
    }
    if (parts.empty()) return std::nullopt;
    std::string normal;
    for (std::string_view part : parts) {
        if (!normal.empty()) normal += '/';
        normal += part;
    }
    return normal;
}

}  // namespace ballpoint
