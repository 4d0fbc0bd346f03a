/*
 * Checks how a run gets its player input: the conversion of window state into the emulator's
 * DesktopInputState, the match between the two sets of keys by name, and the player that exists
 * when there is no window. The first two tests work on plain values, and the last steps a world
 * once and reads the resulting XR state.
 */
#include <gtest/gtest.h>

#include "app/InputSetup.h"
#include "engine/render/WindowInput.h"
#include "engine/xr/DesktopInputState.h"
#include "engine/xr/ReplayBackend.h"
#include "engine/xr/XRModule.h"
#include "tests/support/TestWorld.h"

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
    // Walks the whole enum, so a key wrongly reported as held fails just like one that gets lost.
    // This relies on the DesktopKey values running from 0 up to Count without gaps.
    for (std::size_t k = 0; k < static_cast<std::size_t>(DesktopKey::Count); ++k) {
        const auto key = static_cast<DesktopKey>(k);
        const bool expected = key == DesktopKey::W || key == DesktopKey::Tab || key == DesktopKey::Escape;
        EXPECT_EQ(input.IsHeld(key), expected) << DesktopKeyName(key);
    }
    EXPECT_TRUE(input.IsHeld(DesktopMouseButton::Left));
    EXPECT_FALSE(input.IsHeld(DesktopMouseButton::Right));
    EXPECT_FLOAT_EQ(input.mouse.x, 0.25f);
    EXPECT_FLOAT_EQ(input.mouse.y, -0.5f);
    // The window's wheel has two components; the emulator's single value is the y one.
    EXPECT_FLOAT_EQ(input.wheelDelta, 2.0f);
    EXPECT_TRUE(input.focused);
    EXPECT_FLOAT_EQ(input.aspect, 1.0f) << "a square window";
}

// KeyFromName answers Key::Unknown for a name it does not have, so a DesktopKey added without a
// window key of the same name fails here, with its name in the message.
TEST(InputSetupTest, EveryEmulatorKeyHasAWindowKey) {
    for (std::size_t k = 0; k < static_cast<std::size_t>(DesktopKey::Count); ++k) {
        const auto key = static_cast<DesktopKey>(k);
        EXPECT_NE(KeyFromName(DesktopKeyName(key)), Key::Unknown) << DesktopKeyName(key);
    }
}

// With no window and no replay, a run still has a player: standing, looking down at the table, in
// focus, with an input subsystem for the rig's tracking origin.
TEST(InputSetupTest, WithoutAWindowThePlayerStandsAtTheTableLookingDown) {
    TestWorld world;
    AddInputModule(world.GetEngine(), LaunchOptions{}, nullptr);
    world.Step();
    const XRFrameState& state = Engine::FindModule<XRModule>()->State();
    // Stops the test before front(), which must not be called on an empty list.
    ASSERT_FALSE(state.devices.empty());
    Vector3 head;
    Quaternion rotation;
    ASSERT_TRUE(state.devices.front().TryGet(XRUsage::DevicePosition, head));
    ASSERT_TRUE(state.devices.front().TryGet(XRUsage::DeviceRotation, rotation));
    EXPECT_GT(head.y, 1.4f);
    // The rotated forward vector has length 1, so a y below -0.3 means the view is tilted down by
    // more than about 17 degrees.
    EXPECT_LT((rotation * Vector3::Forward()).y, -0.3f) << "the view goes down to the table";
    EXPECT_TRUE(state.runtime.inputFocus);
    EXPECT_FALSE(state.inputSubsystems.empty());
}

}  // namespace
}  // namespace ballpoint
