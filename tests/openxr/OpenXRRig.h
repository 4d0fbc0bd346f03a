#pragma once

#include <memory>
#include <string>

#include "engine/xr/XRSessionState.h"
#include "tests/openxr/runtime/TestRuntimeScript.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {

class OpenXRBackend;
class RenderModule;
class XRModule;

// An engine whose XR input is the OpenXR backend on the project's test runtime, loaded by the
// real loader. With graphics: an offscreen GL context whose eyes the renderer draws; without, a
// headless session. Connected as the executable connects it: with graphics the runtime paces the
// clock. The runtime is reset first; set its script between that and Open.
class OpenXRRig {
public:
    static constexpr float FRAME_TIME = 1.0f / 72.0f;

    explicit OpenXRRig(bool withGraphics = true);
    ~OpenXRRig();

    testxr::Script& Script() { return testxr::CurrentScript(); }
    // False, with the reason in Error(), when the backend cannot be had.
    bool Open();
    const std::string& Error() const { return _error; }

    TestWorld& World() { return *_world; }
    XRModule& Xr() { return *_xr; }
    OpenXRBackend& Headset() { return *_headset; }
    RenderModule* Render() { return _render; }

    // Steps until the session is in that state; false when it is not within `frames`.
    bool StepUntil(XRSessionState state, int frames = 20);

private:
    std::unique_ptr<TestWorld> _world;
    bool _withGraphics;
    RenderModule* _render = nullptr;
    XRModule* _xr = nullptr;
    OpenXRBackend* _headset = nullptr;
    std::string _error;
};

}  // namespace ballpoint
