#pragma once

#include <filesystem>

namespace ballpoint {

// Where the content folder is when nobody says: $BALLPOINT_CONTENT_DIR, else
// $BALLPOINT_SOURCE_DIR/content (set for every test), else the content folder of the source tree
// the program was built from.
std::filesystem::path DefaultContentRoot();

}  // namespace ballpoint
