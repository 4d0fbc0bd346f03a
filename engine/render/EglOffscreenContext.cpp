/*
 * Builds an OpenGL 3.3 core context on EGL without a surface. Create takes the EGL steps in order
 * and returns the error of the first that fails; a context made by then is already in the
 * half-built object, whose destructor destroys it. The context is current on the calling thread
 * when Create returns, and MakeCurrent brings it back after another has been used. With no surface
 * there is no default framebuffer, so drawing has to go to a framebuffer object.
 */
#include "engine/render/EglOffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace ballpoint {

namespace {

// eglGetError reports on the last EGL call of this thread and then resets the code, so this has to
// run straight after the failed step.
std::string EglErrorText(const char* step) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
    return std::string("Offscreen rendering is not available: ") + step + " failed (EGL error " + code + ")";
}

// Matches whole names in the space-separated list. Looking for "EGL_KHR_image" in
// "EGL_KHR_image_base EGL_KHR_image" rejects the first hit, which is followed by '_', and accepts
// the second, which ends the string. A null list, as EGL gives when the query fails, has no
// extensions.
bool HasExtension(const char* extensions, const char* name) {
    if (!extensions) return false;
    const std::size_t length = std::strlen(name);
    for (const char* at = std::strstr(extensions, name); at; at = std::strstr(at + 1, name)) {
        if ((at == extensions || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
    }
    return false;
}

}  // namespace

EglOffscreenContext::~EglOffscreenContext() {
    if (!_display) return;
    auto display = static_cast<EGLDisplay>(_display);
    // A context that is still current would only be marked for deletion, so it is released first.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (_context) eglDestroyContext(display, static_cast<EGLContext>(_context));
    // The display stays initialised for the rest of the process: terminating it unloads Mesa's
    // driver, which strands memory the driver set aside once, and the next context pays to load it
    // again.
}

Result<std::unique_ptr<EglOffscreenContext>> EglOffscreenContext::Create() {
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        return Error{"Offscreen rendering is not available: EGL has no surfaceless platform "
                     "(install libegl1 with libegl-mesa0 and libgl1-mesa-dri)"};
    }
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return Error{"Offscreen rendering is not available: eglGetPlatformDisplayEXT is missing"};

    std::unique_ptr<EglOffscreenContext> context(new EglOffscreenContext());
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) return Error{EglErrorText("eglGetPlatformDisplayEXT")};
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) return Error{EglErrorText("eglInitialize")};
    // Stored only once initialised: after an earlier failure the destructor finds null and makes
    // no EGL calls.
    context->_display = display;
    // EGL creates OpenGL ES contexts unless desktop OpenGL is bound on this thread first.
    if (!eglBindAPI(EGL_OPENGL_API)) return Error{EglErrorText("eglBindAPI(OpenGL)")};

    // Null stands for "no config" where the display has EGL_KHR_no_config_context; otherwise one
    // has to be chosen.
    EGLConfig config = nullptr;
    if (!HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_no_config_context")) {
        const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
        EGLint count = 0;
        // The call can succeed with no match, hence the test of count.
        if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0) {
            return Error{EglErrorText("eglChooseConfig")};
        }
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                        3,
                                        EGL_CONTEXT_MINOR_VERSION,
                                        3,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                        EGL_NONE};
    EGLContext glContext = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (glContext == EGL_NO_CONTEXT) return Error{EglErrorText("eglCreateContext(OpenGL 3.3 core)")};
    // Kept before it is made current, so that the destructor destroys it if that step fails.
    context->_context = glContext;
    context->_config = config;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, glContext)) {
        return Error{EglErrorText("eglMakeCurrent without a surface")};
    }
    return context;
}

// The handles are borrowed: the context among them is destroyed with this object. The config may
// be null.
GlNativeHandles EglOffscreenContext::NativeHandles() const {
    GlNativeHandles handles;
    handles.kind = GlNativeHandles::Kind::Egl;
    handles.eglDisplay = _display;
    handles.eglConfig = _config;
    handles.eglContext = _context;
    return handles;
}

void EglOffscreenContext::MakeCurrent() {
    eglMakeCurrent(static_cast<EGLDisplay>(_display), EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(_context));
}

}  // namespace ballpoint
