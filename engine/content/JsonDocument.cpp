/*
 * Turns JSON text or a file into a document, or into a one-line error that starts with the display
 * name. ReadFile checks the path, reads everything into memory and leaves the rest to Parse.
 */
#include "engine/content/JsonDocument.h"

#include <fstream>
#include <sstream>

namespace ballpoint {

Result<nlohmann::json> JsonDocument::Parse(std::string_view text, const std::string& displayName) {
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& error) {
        // Syntax errors, and numbers too large for a double. The library's text carries its own id in
        // brackets; the rest is the readable part.
        std::string reason = error.what();
        if (const auto end = reason.find("] "); reason.starts_with("[json.exception") && end != std::string::npos) {
            reason = reason.substr(end + 2);
        }
        std::string message = displayName + ": not valid JSON: " + reason;
        for (char& c : message) {
            // The cast keeps UTF-8 bytes from 0x80 up, which are negative where char is signed,
            // from being blanked as control characters.
            if (static_cast<unsigned char>(c) < 0x20) c = ' ';
        }
        return Error{message};
    }
}

Result<nlohmann::json> JsonDocument::ReadFile(const std::filesystem::path& path, const std::string& displayName) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // A failed status query also ends here, since the error_code overload doesn't throw.
    if (!std::filesystem::exists(status)) return Error{displayName + ": cannot be read"};
    if (!std::filesystem::is_regular_file(status)) return Error{displayName + ": is not a regular file"};
    std::ifstream file(path, std::ios::binary);
    if (!file) return Error{displayName + ": cannot be read"};
    std::ostringstream text;
    text << file.rdbuf();
    return Parse(text.str(), displayName);
}

}  // namespace ballpoint
