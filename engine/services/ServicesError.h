#pragma once

#include <string>

namespace ballpoint {

// Why a request failed, so tests and logs can tell an outage from a bad name.
enum class ServicesErrorCode {
    Unreachable,     // the service could not be reached (a failure mode, or no storage)
    RequestFailed,   // the service was reached and refused (a failure mode)
    NotInitialized,  // no successful initialisation came before this request
    UnknownName,     // no achievement or leaderboard of that name is defined
    InvalidArgument, // for example a count on an achievement that does not count
    Storage,         // the backend's database failed
};

struct ServicesError {
    ServicesErrorCode code = ServicesErrorCode::RequestFailed;
    std::string message;
};

const char* ServicesErrorCodeName(ServicesErrorCode code);

}  // namespace ballpoint
