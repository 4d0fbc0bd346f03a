#pragma once

namespace ballpoint {

// The application's OpenGL context as a headset session needs it, in native handles: an EGL
// context (offscreen) or a GLX one (a window on X), or none at all for a headless session.
struct OpenXRGraphics {
    enum class Kind { Headless, Egl, Glx };
    Kind kind = Kind::Headless;
    // EGL: display, config, context and eglGetProcAddress.
    void* eglDisplay = nullptr;
    void* eglConfig = nullptr;
    void* eglContext = nullptr;
    void* (*eglGetProcAddress)(const char*) = nullptr;
    // GLX: X display, frame-buffer config, drawable and context.
    void* xDisplay = nullptr;
    void* glxFBConfig = nullptr;
    unsigned long glxDrawable = 0;
    void* glxContext = nullptr;
};

}  // namespace ballpoint
