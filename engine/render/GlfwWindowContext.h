#pragma once

#include <memory>
#include <string>

#include "engine/core/Result.h"
#include "engine/math/Vector2.h"
#include "engine/render/GlContext.h"

namespace ballpoint {

// A desktop window with a GL 3.3 core context, and the keyboard and mouse read from it.
// One window per process.
class GlfwWindowContext final : public GlContext {
public:
    ~GlfwWindowContext() override;

    // Fails when there is no display to open a window on.
    static Result<std::unique_ptr<GlfwWindowContext>> Create(int width, int height, const std::string& title, bool vsync);

    void MakeCurrent() override;
    bool IsWindow() const override { return true; }
    void DrawableSize(int& width, int& height) const override;
    void Present() override;
    GlNativeHandles NativeHandles() const override;
    bool PollEvents(WindowInput& input) override;

private:
    GlfwWindowContext() = default;

    void* _window = nullptr;
    Vector2 _wheel;
};

}  // namespace ballpoint
