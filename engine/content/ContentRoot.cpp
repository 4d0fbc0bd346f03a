/*
 * Chooses the content folder, treating an environment variable that is set but empty as unset, and
 * ends at a path fixed at build time.
 */
#include "engine/content/ContentRoot.h"

#include <cstdlib>

namespace ballpoint {

std::filesystem::path DefaultContentRoot() {
    if (const char* content = std::getenv("BALLPOINT_CONTENT_DIR"); content && *content) return content;
    if (const char* source = std::getenv("BALLPOINT_SOURCE_DIR"); source && *source) {
        return std::filesystem::path(source) / "content";
    }
    return BALLPOINT_BUILT_CONTENT_DIR;
}

}  // namespace ballpoint
