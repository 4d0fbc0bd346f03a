#include "tests/openxr/OpenXRRig.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "app/HeadsetSetup.h"
#include "engine/render/RenderModule.h"
#include "engine/xr/OpenXRBackend.h"
#include "engine/xr/XRModule.h"

namespace ballpoint {

OpenXRRig::OpenXRRig(bool withGraphics)
    : _world(std::make_unique<TestWorld>(FRAME_TIME, FRAME_TIME)), _withGraphics(withGraphics) {
    // The software rasteriser draws on this thread: its worker threads, still running at exit,
    // have been seen to crash the leak checker's stop of all threads on a loaded machine.
    setenv("LP_NUM_THREADS", "0", 0);
    testxr::ResetRuntime();
    const auto manifest = std::filesystem::temp_directory_path() /
                          ("ballpoint-test-runtime-" + std::to_string(getpid()) + ".json");
    testxr::InstallManifest(manifest.string());
}

OpenXRRig::~OpenXRRig() { _world.reset(); }

bool OpenXRRig::Open() {
    Engine& engine = _world->GetEngine();
    OpenXRGraphics graphics;
    if (_withGraphics) {
        RenderSettings settings;
        settings.backend = RenderBackendKind::Offscreen;
        settings.width = 160;
        settings.height = 120;
        auto render = RenderModule::Create(settings);
        if (!render) {
            _error = render.ErrorMessage();
            return false;
        }
        _render = &engine.AddModule(std::move(render).Value());
        const GlNativeHandles handles = _render->Backend().NativeHandles();
        graphics.kind = OpenXRGraphics::Kind::Egl;
        graphics.eglDisplay = handles.eglDisplay;
        graphics.eglConfig = handles.eglConfig;
        graphics.eglContext = handles.eglContext;
    }
    auto headset = OpenXRBackend::Open(graphics, "Ballpoint tests");
    if (!headset) {
        _error = headset.ErrorMessage();
        return false;
    }
    _headset = headset.Value().get();
    _xr = &engine.AddModule(std::make_unique<XRModule>(std::move(headset).Value()));
    // As the executable does: the runtime paces the clock and the renderer draws the eyes.
    ConnectHeadset(engine, *_xr, *_headset);
    return true;
}

bool OpenXRRig::StepUntil(XRSessionState state, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (_headset->SessionState() == state) return true;
        _world->Step();
    }
    return _headset->SessionState() == state;
}

}  // namespace ballpoint
