#pragma once

#include <bitset>
#include <memory>
#include <string>

#include "engine/core/Result.h"
#include "engine/math/Vector2.h"
#include "engine/render/GlContext.h"
#include "engine/render/Key.h"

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
    float RefreshRate() const override;
    bool PollEvents(WindowInput& input) override;

private:
    GlfwWindowContext() = default;

    void* _window = nullptr;
    Vector2 _wheel;
    // Keys and buttons that went down since the last poll: a tap shorter than a frame still
    // counts as held for one frame.
    std::bitset<static_cast<std::size_t>(Key::Count)> _keysPressed;
    std::bitset<static_cast<std::size_t>(MouseButton::Count)> _buttonsPressed;
};

}  // namespace ballpoint
