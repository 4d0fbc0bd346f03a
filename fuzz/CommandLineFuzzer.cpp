// Feeds arbitrary arguments (the input split at newlines) to the command-line reader: options or
// one error line.
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments;
    std::string_view text = ballpoint::InputText(data, size);
    while (!text.empty()) {
        const auto end = text.find('\n');
        arguments.emplace_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    const auto options = ballpoint::ParseCommandLine(arguments);
    if (!options) ballpoint::RequireOneLine(options.ErrorMessage());
    return 0;
}
