// Feeds arbitrary bytes to the services definitions reader: a definitions value or one error line.
#include "engine/services/ServicesDefinitions.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto definitions = ballpoint::ServicesDefinitions::Parse(ballpoint::InputText(data, size), "services.json");
    if (!definitions) ballpoint::RequireOneLine(definitions.ErrorMessage());
    return 0;
}
