#pragma once

#include <openxr/openxr.h>

#include "engine/xr/OpenXRGraphics.h"

namespace ballpoint {

// Creates the session on the application's GL context (checking the runtime's GL requirements
// first), or without one for a headless session. Apart from the rest because the window system's
// headers define names that clash with ours.
XrResult CreateOpenXRSession(XrInstance instance, XrSystemId system, const OpenXRGraphics& graphics, XrSession* session);

}  // namespace ballpoint
