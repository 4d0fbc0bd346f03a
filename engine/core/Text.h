#pragma once

#include <algorithm>
#include <cctype>
#include <string>

namespace ballpoint {

// ASCII letters made small; names and file extensions are compared this way.
inline std::string Lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace ballpoint
