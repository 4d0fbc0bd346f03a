/*
 * Opens an OpenXR headset when the launch options call for one and joins it to the clock and the
 * renderer. OpenRequestedHeadset comes first, passing on the native graphics handles so that the
 * headset works with the renderer's own context. ConnectHeadset then gives the renderer a callback
 * that turns the headset's view images into eye views.
 */
#include "app/HeadsetSetup.h"

#include <EGL/egl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/render/RenderModule.h"
#include "engine/xr/OpenXRBackend.h"
#include "engine/xr/XRModule.h"

namespace ballpoint {

namespace {

// Without a render module, or with a context that is neither EGL nor GLX, the default value goes
// back unfilled.
OpenXRGraphics GraphicsOf(RenderModule* render) {
    OpenXRGraphics graphics;
    if (!render) return graphics;
    const GlNativeHandles handles = render->Backend().NativeHandles();
    if (handles.kind == GlNativeHandles::Kind::Egl) {
        graphics.kind = OpenXRGraphics::Kind::Egl;
        graphics.eglDisplay = handles.eglDisplay;
        graphics.eglConfig = handles.eglConfig;
        graphics.eglContext = handles.eglContext;
        // eglGetProcAddress returns a function pointer type, so a small wrapper converts it to the
        // void* this field expects.
        graphics.eglGetProcAddress = [](const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); };
    } else if (handles.kind == GlNativeHandles::Kind::Glx) {
        graphics.kind = OpenXRGraphics::Kind::Glx;
        graphics.xDisplay = handles.xDisplay;
        graphics.glxFBConfig = handles.glxFBConfig;
        graphics.glxDrawable = handles.glxDrawable;
        graphics.glxContext = handles.glxContext;
    }
    return graphics;
}

// The loader writes its own error lines when no runtime is installed; the launch says in one line
// why there is no headset, and a desktop without one starts without them.
class QuietStandardError {
public:
    QuietStandardError() : _saved(dup(STDERR_FILENO)) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            // Flushed before the switch so that text already buffered still reaches the real
            // stream.
            std::fflush(stderr);
            dup2(null, STDERR_FILENO);
            close(null);
        }
    }
    ~QuietStandardError() {
        if (_saved < 0) return;
        // Flushed before the stream is restored, so that what was buffered meanwhile goes to
        // /dev/null too.
        std::fflush(stderr);
        dup2(_saved, STDERR_FILENO);
        close(_saved);
    }
    // A copy would restore and close the same saved descriptor a second time.
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int _saved;
};

}  // namespace

// Has three outcomes: an open headset, a null pointer when there is none and that is fine, or an
// error when --xr openxr was asked for and failed. Callers have to test the pointer even on
// success.
Result<std::unique_ptr<OpenXRBackend>> OpenRequestedHeadset(Engine&, const LaunchOptions& options) {
    // Auto leaves the headset alone in headless and replay runs; an explicit openxr tries in
    // headless runs too.
    const bool wanted = options.xr == XRChoice::OpenXR ||
                        (options.xr == XRChoice::Auto && !options.headless && !options.replayInput);
    if (!wanted) return std::unique_ptr<OpenXRBackend>();
    const OpenXRGraphics graphics = GraphicsOf(Engine::FindModule<RenderModule>());
    Result<std::unique_ptr<OpenXRBackend>> headset = Error{""};
    {
        const QuietStandardError quiet;
        headset = OpenXRBackend::Open(graphics, "Ballpoint");
    }
    if (headset) return std::move(headset).Value();
    if (options.xr == XRChoice::OpenXR) return Error{"--xr openxr: " + headset.ErrorMessage()};
    return std::unique_ptr<OpenXRBackend>();
}

void ConnectHeadset(Engine& engine, XRModule& module, OpenXRBackend& headset) {
    if (headset.IsHeadless()) return;
    // Comes before the renderer check, so the clock is paced even without a render module.
    module.PaceClock(engine, engine.Configuration().frameTime);
    RenderModule* render = Engine::FindModule<RenderModule>();
    if (!render) return;
    // The callback keeps references, so the module and the headset have to live as long as the
    // renderer may call it.
    render->SetEyeSource([&module, &headset](std::vector<EyeView>& eyes) {
        const auto& images = headset.ViewImages();
        if (images.empty()) return;
        // Each camera follows the head; an eye is drawn from the camera moved by the eye's offset
        // from the head.
        Vector3 headPosition;
        Quaternion headRotation;
        for (const XRDeviceState& device : module.State().devices) {
            if (!HasAll(device.characteristics, XRDeviceCharacteristics::HeadMounted)) continue;
            device.TryGet(XRUsage::DevicePosition, headPosition);
            device.TryGet(XRUsage::DeviceRotation, headRotation);
            break;
        }
        const Quaternion toHead = Quaternion::Inverse(headRotation);
        for (const OpenXRBackend::ViewImage& image : images) {
            EyeView eye;
            // Removes the head's position, then its rotation, leaving the eye in head space. With
            // an unrotated head at x = 1.00 and an eye at x = 1.03, the offset is 0.03.
            eye.offsetPosition = toHead * (image.view.position - headPosition);
            eye.offsetRotation = toHead * image.view.rotation;
            eye.angleLeft = image.view.angleLeft;
            eye.angleRight = image.view.angleRight;
            eye.angleUp = image.view.angleUp;
            eye.angleDown = image.view.angleDown;
            eye.texture = image.texture;
            eye.width = image.width;
            eye.height = image.height;
            eyes.push_back(eye);
        }
    });
}

}  // namespace ballpoint
