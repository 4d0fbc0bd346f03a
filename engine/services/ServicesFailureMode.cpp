/*
 * Converts failure modes to and from their option words, with ServicesFailureModeName as the one
 * table, so reading and printing cannot drift apart.
 */
#include "engine/services/ServicesFailureMode.h"

#include <string>

namespace ballpoint {

namespace {

// The parser tries these alone, so a new mode must be added here too or its word is refused.
constexpr ServicesFailureMode ALL_MODES[] = {ServicesFailureMode::None, ServicesFailureMode::Unreachable,
                                             ServicesFailureMode::Slow, ServicesFailureMode::Failing};

}  // namespace

Result<ServicesFailureMode> ParseServicesFailureMode(std::string_view text) {
    for (const ServicesFailureMode mode : ALL_MODES) {
        // Case counts: "slow" matches, "Slow" does not.
        if (text == ServicesFailureModeName(mode)) return mode;
    }
    return Error{"unknown services failure mode \"" + std::string(text) + "\" (use none, unreachable, slow or fail)"};
}

const char* ServicesFailureModeName(ServicesFailureMode mode) {
    switch (mode) {
        case ServicesFailureMode::None: return "none";
        case ServicesFailureMode::Unreachable: return "unreachable";
        case ServicesFailureMode::Slow: return "slow";
        case ServicesFailureMode::Failing: return "fail";
    }
    return "?";
}

}  // namespace ballpoint
