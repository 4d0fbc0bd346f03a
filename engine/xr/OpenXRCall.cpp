/*
 * Reduces OpenXR result codes to a bool: zero and positive codes pass silently, negative ones log
 * an error.
 */
#include "engine/xr/OpenXRCall.h"

#include <string>

#include "engine/core/Log.h"

namespace ballpoint {

bool OpenXRSucceeded(XrResult result, std::string_view what) {
    if (XR_SUCCEEDED(result)) return true;
    Log::Error("OpenXR: " + std::string(what) + " failed (" + std::to_string(static_cast<int>(result)) + ")");
    return false;
}

}  // namespace ballpoint
