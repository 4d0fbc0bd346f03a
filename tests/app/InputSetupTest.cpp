#include <gtest/gtest.h>

#include "app/InputSetup.h"
#include "engine/render/WindowInput.h"
#include "engine/xr/DesktopInputState.h"

namespace ballpoint {
namespace {

TEST(InputSetupTest, TheWindowsKeysAndMouseReachTheEmulatorByName) {
    WindowInput window;
    window.SetHeld(Key::W, true);
    window.SetHeld(Key::Tab, true);
    window.SetHeld(Key::Escape, true);
    window.SetHeld(MouseButton::Left, true);
    window.mouseNormalized = {0.25f, -0.5f};
    window.wheelDelta = {0, 2};
    window.focused = true;
    window.windowWidth = 800;
    window.windowHeight = 800;

    const DesktopInputState input = DesktopInputFromWindow(window);
    for (std::size_t k = 0; k < static_cast<std::size_t>(DesktopKey::Count); ++k) {
        const auto key = static_cast<DesktopKey>(k);
        const bool expected = key == DesktopKey::W || key == DesktopKey::Tab || key == DesktopKey::Escape;
        EXPECT_EQ(input.IsHeld(key), expected) << DesktopKeyName(key);
    }
    EXPECT_TRUE(input.IsHeld(DesktopMouseButton::Left));
    EXPECT_FALSE(input.IsHeld(DesktopMouseButton::Right));
    EXPECT_FLOAT_EQ(input.mouse.x, 0.25f);
    EXPECT_FLOAT_EQ(input.mouse.y, -0.5f);
    EXPECT_FLOAT_EQ(input.wheelDelta, 2.0f);
    EXPECT_TRUE(input.focused);
    EXPECT_FLOAT_EQ(input.aspect, 1.0f) << "a square window";
}

TEST(InputSetupTest, EveryEmulatorKeyHasAWindowKey) {
    for (std::size_t k = 0; k < static_cast<std::size_t>(DesktopKey::Count); ++k) {
        const auto key = static_cast<DesktopKey>(k);
        EXPECT_NE(KeyFromName(DesktopKeyName(key)), Key::Unknown) << DesktopKeyName(key);
    }
}

}  // namespace
}  // namespace ballpoint
