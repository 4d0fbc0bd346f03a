#pragma once

#include "engine/core/Result.h"
#include "engine/render/GlNativeHandles.h"
#include "engine/render/PngCodec.h"

namespace ballpoint {

struct FramePlan;
struct WindowInput;

enum class RenderBackendKind { Null, Offscreen, Window };

// Where frames go. The null backend draws nothing; the GL backends draw into an image of their own
// size and, for a window, show it.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    virtual RenderBackendKind Kind() const = 0;
    // The size of the image frames are drawn at (a window's may change between frames).
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Gathers window events into `input`; true when the window was asked to close.
    virtual bool PollEvents(WindowInput& input) {
        (void)input;
        return false;
    }
    virtual void Draw(const FramePlan& plan) = 0;
    // Draws into a GL texture of that size instead (a headset's eye image); false where the
    // backend cannot.
    virtual bool DrawToTexture(const FramePlan& plan, unsigned texture, int width, int height) {
        (void)plan, (void)texture, (void)width, (void)height;
        return false;
    }
    // Makes a texture drawn that way this frame's image, fitted inside it and shown in the window.
    virtual void ShowTexture(unsigned texture, int width, int height) { (void)texture, (void)width, (void)height; }
    // The GL context drawn with, for sharing; Unknown without one.
    virtual GlNativeHandles NativeHandles() const { return {}; }
    // The display's refresh rate in hertz; 0 when unknown (and offscreen).
    virtual float RefreshRate() const { return 0; }
    // The image of the last frame drawn.
    virtual Result<PngImage> ReadPixels() = 0;
};

}  // namespace ballpoint
