#pragma once

namespace ballpoint {

// What a GL context is in the window system's own terms, for a library that must share it (a
// headset runtime drawing our eye images). Unknown: the context cannot be shared.
struct GlNativeHandles {
    enum class Kind { Unknown, Egl, Glx };
    Kind kind = Kind::Unknown;
    void* eglDisplay = nullptr;
    void* eglConfig = nullptr;  // null where the context needs no config
    void* eglContext = nullptr;
    void* xDisplay = nullptr;
    void* glxFBConfig = nullptr;
    unsigned long glxDrawable = 0;
    void* glxContext = nullptr;
};

}  // namespace ballpoint
