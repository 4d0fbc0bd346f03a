#pragma once

#include <memory>

#include "engine/core/Result.h"
#include "engine/render/GlContext.h"

namespace ballpoint {

// A GL context with no window and no display server: EGL on Mesa's surfaceless platform, drawing
// on the CPU when there is no GPU. Works as root on a machine without a display. Contexts come
// and go; the EGL display they share is set up once per process.
class EglOffscreenContext final : public GlContext {
public:
    ~EglOffscreenContext() override;

    // Fails with the EGL step that went wrong (no EGL, no surfaceless platform, no GL 3.3 core).
    static Result<std::unique_ptr<EglOffscreenContext>> Create();

    void MakeCurrent() override;
    bool IsWindow() const override { return false; }
    GlNativeHandles NativeHandles() const override;
    void DrawableSize(int& width, int& height) const override {
        width = 0;
        height = 0;
    }

private:
    EglOffscreenContext() = default;

    void* _display = nullptr;
    void* _context = nullptr;
    void* _config = nullptr;
};

}  // namespace ballpoint
