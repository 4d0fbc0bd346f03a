/*
 * Module creation, injected input, key names and alpha fades are tested here without a graphics
 * display. Creation returns a Result, and on success the module is moved into the engine, which
 * then owns it. Time passes only through the world's Step calls, so input and fades can be checked
 * at exact moments.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/render/CanvasGroup.h"
#include "engine/render/CanvasGroupFade.h"
#include "engine/render/Key.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderModule.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

// Sets an environment variable for one scope, restoring what was there.
class ScopedEnvironment {
public:
    // A null value removes the variable for the scope. The old value is copied into a string
    // because setenv may invalidate the pointer from getenv. The name is kept as a bare pointer,
    // so it must outlive this object; a literal does.
    ScopedEnvironment(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // An empty optional means the variable did not exist before, so it is removed again rather
    // than set to an empty string.
    ~ScopedEnvironment() {
        if (_old) {
            setenv(_name, _old->c_str(), 1);
        } else {
            unsetenv(_name);
        }
    }

private:
    const char* _name;
    std::optional<std::string> _old;
};

TEST(RenderModuleTest, WindowWithoutADisplayFailsWithTheReason) {
    // Both variables are removed, since either one could lead to a display and let the window
    // open.
    ScopedEnvironment display("DISPLAY", nullptr);
    ScopedEnvironment wayland("WAYLAND_DISPLAY", nullptr);
    RenderSettings settings;
    settings.backend = RenderBackendKind::Window;
    auto module = RenderModule::Create(settings);
    ASSERT_FALSE(module.Ok());
    EXPECT_NE(module.ErrorMessage().find("Cannot open a window"), std::string::npos) << module.ErrorMessage();
}

TEST(RenderModuleTest, NullBackendKeepsInjectedInput) {
    TestWorld world;
    auto created = RenderModule::Create(RenderSettings{});
    ASSERT_TRUE(created.Ok());
    // The result gives up its module here, so the test goes on through the reference that the
    // engine returns.
    RenderModule& module = world.GetEngine().AddModule(std::move(created).Value());
    EXPECT_EQ(module.BackendKind(), RenderBackendKind::Null);
    EXPECT_EQ(module.Width(), 1280);

    WindowInput input;
    input.SetHeld(Key::W, true);
    input.SetHeld(MouseButton::Right, true);
    input.mouseNormalized = {0.5f, -0.25f};
    input.focused = true;
    module.InjectInput(input);
    // Two steps, so that a backend which overwrote the input during a frame would be noticed.
    world.Step(2);
    EXPECT_TRUE(module.Input().IsHeld(Key::W));
    EXPECT_FALSE(module.Input().IsHeld(Key::S));
    EXPECT_TRUE(module.Input().IsHeld(MouseButton::Right));
    EXPECT_EQ(module.Input().mouseNormalized, (Vector2{0.5f, -0.25f}));
    EXPECT_FALSE(world.GetEngine().QuitRequested());
}

TEST(KeyTest, NamesRoundTrip) {
    // Relies on the key values being contiguous from 1 up to Count, so a newly added key without a
    // name of its own fails here.
    for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
        const Key key = static_cast<Key>(i);
        EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
    }
    EXPECT_EQ(KeyName(Key::LeftShift), "LeftShift");
    EXPECT_EQ(KeyFromName("Hyper"), Key::Unknown);
}

TEST(FadeAlphaTest, FadesTheGroupAndDiesWithIt) {
    TestWorld world;
    CanvasGroup& group = world.SpawnWith<CanvasGroup>("Fader");
    TweenHandle fade = FadeAlpha(group, 0.0f, 1.0f);
    world.StepSeconds(0.5);
    EXPECT_GT(group.alpha, 0.0f);
    EXPECT_LT(group.alpha, 1.0f);
    // 0.5 + 0.6 = 1.1 seconds, just past the one-second fade, so the end value must be reached
    // exactly.
    world.StepSeconds(0.6);
    EXPECT_EQ(group.alpha, 0.0f);
    EXPECT_TRUE(fade.IsComplete());

    bool completed = false;
    TweenHandle back = FadeAlpha(group, 1.0f, 1.0f).OnComplete([&completed]() { completed = true; });
    world.Step();
    // The group is destroyed one step into the fade. The tween must then end without writing to
    // it, and being cut short does not count as completing, so the callback stays silent.
    Destroy(group.Owner());
    world.StepSeconds(2.0);
    EXPECT_FALSE(back.IsActive());
    EXPECT_FALSE(completed);
}

}  // namespace
}  // namespace ballpoint
