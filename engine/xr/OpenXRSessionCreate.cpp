/*
 * Opens an OpenXR session, headless or bound to an existing OpenGL context. With graphics, it
 * first queries the runtime's OpenGL requirements, then chains the EGL or GLX binding to the
 * create info. Failures come back as an XrResult and are not logged here.
 */
#include "engine/xr/OpenXRSessionCreate.h"

#include "engine/xr/OpenXRCall.h"

#include <EGL/egl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#define XR_USE_GRAPHICS_API_OPENGL
#define XR_USE_PLATFORM_EGL
#define XR_USE_PLATFORM_XLIB
#include <openxr/openxr_platform.h>

namespace ballpoint {

XrResult CreateOpenXRSession(XrInstance instance, XrSystemId system, const OpenXRGraphics& graphics, XrSession* session) {
    auto info = OpenXRStruct<XrSessionCreateInfo>(XR_TYPE_SESSION_CREATE_INFO);
    info.systemId = system;
    // Headless leaves info.next null and reads none of the native handles.
    if (graphics.kind == OpenXRGraphics::Kind::Headless) return xrCreateSession(instance, &info, session);

    PFN_xrGetOpenGLGraphicsRequirementsKHR requirementsOf = nullptr;
    // An extension function has to be looked up through the instance, and the lookup fails if the
    // extension was not enabled on it.
    XrResult result = xrGetInstanceProcAddr(instance, "xrGetOpenGLGraphicsRequirementsKHR",
                                            reinterpret_cast<PFN_xrVoidFunction*>(&requirementsOf));
    if (XR_FAILED(result)) return result;
    auto requirements = OpenXRStruct<XrGraphicsRequirementsOpenGLKHR>(XR_TYPE_GRAPHICS_REQUIREMENTS_OPENGL_KHR);
    // OpenXR requires this query before xrCreateSession on an OpenGL binding, so it can't be
    // dropped even where the version is known to fit.
    result = requirementsOf(instance, system, &requirements);
    if (XR_FAILED(result)) return result;
    // Packed versions compare in order: a runtime minimum of 4.5 passes, one of 5.0 is refused.
    if (requirements.minApiVersionSupported > XR_MAKE_VERSION(4, 6, 0)) return XR_ERROR_GRAPHICS_DEVICE_INVALID;

    // Both bindings are declared outside the branches because info.next must still point at a live
    // one when xrCreateSession reads it.
    auto egl = OpenXRStruct<XrGraphicsBindingEGLMNDX>(XR_TYPE_GRAPHICS_BINDING_EGL_MNDX);
    auto glx = OpenXRStruct<XrGraphicsBindingOpenGLXlibKHR>(XR_TYPE_GRAPHICS_BINDING_OPENGL_XLIB_KHR);
    if (graphics.kind == OpenXRGraphics::Kind::Egl) {
        egl.getProcAddress = reinterpret_cast<PFNEGLGETPROCADDRESSPROC>(graphics.eglGetProcAddress);
        egl.display = static_cast<EGLDisplay>(graphics.eglDisplay);
        egl.config = static_cast<EGLConfig>(graphics.eglConfig);
        egl.context = static_cast<EGLContext>(graphics.eglContext);
        info.next = &egl;
    } else {
        glx.xDisplay = static_cast<Display*>(graphics.xDisplay);
        glx.glxFBConfig = static_cast<GLXFBConfig>(graphics.glxFBConfig);
        glx.glxDrawable = static_cast<GLXDrawable>(graphics.glxDrawable);
        glx.glxContext = static_cast<GLXContext>(graphics.glxContext);
        info.next = &glx;
    }
    return xrCreateSession(instance, &info, session);
}

}  // namespace ballpoint
