#pragma once

#include <string_view>

#include "engine/core/Result.h"

namespace ballpoint {

// A made-up outage of the services, so the game's silent-failure paths can be played and tested.
enum class ServicesFailureMode {
    None,
    Unreachable,  // nothing gets through; every request fails after the connection timeout
    Slow,         // requests are carried out, but their answers come after the slow delay
    Failing,      // the service answers every request with an error, after the usual delay
};

// "none", "unreachable", "slow", "fail": the words of the command-line option.
Result<ServicesFailureMode> ParseServicesFailureMode(std::string_view text);
const char* ServicesFailureModeName(ServicesFailureMode mode);

}  // namespace ballpoint
