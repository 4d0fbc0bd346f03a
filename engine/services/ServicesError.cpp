/*
 * Gives each error code short lower-case words, which the services module puts in brackets in its
 * log line for a failed answer.
 */
#include "engine/services/ServicesError.h"

namespace ballpoint {

const char* ServicesErrorCodeName(ServicesErrorCode code) {
    switch (code) {
        case ServicesErrorCode::Unreachable: return "unreachable";
        case ServicesErrorCode::RequestFailed: return "request failed";
        case ServicesErrorCode::NotInitialized: return "not initialised";
        case ServicesErrorCode::UnknownName: return "unknown name";
        case ServicesErrorCode::InvalidArgument: return "invalid argument";
        case ServicesErrorCode::Storage: return "storage";
    }
    // Reached just for a value outside the enum.
    return "?";
}

}  // namespace ballpoint
