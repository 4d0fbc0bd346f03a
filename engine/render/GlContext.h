#pragma once

#include "engine/render/GlNativeHandles.h"

namespace ballpoint {

struct WindowInput;

// An OpenGL 3.3 core context and what it draws to: a window (shown by Present) or nothing at all
// (offscreen; frames live only in the backend's framebuffer).
class GlContext {
public:
    virtual ~GlContext() = default;

    virtual void MakeCurrent() = 0;
    virtual bool IsWindow() const = 0;
    // The window's drawable size in pixels; an offscreen context reports zero.
    virtual void DrawableSize(int& width, int& height) const = 0;
    virtual void Present() {}
    virtual GlNativeHandles NativeHandles() const { return {}; }
    // The display's refresh rate in hertz; 0 when unknown or offscreen.
    virtual float RefreshRate() const { return 0; }
    // Window events into `input`; true when the window was asked to close.
    virtual bool PollEvents(WindowInput& input) {
        (void)input;
        return false;
    }
};

}  // namespace ballpoint
