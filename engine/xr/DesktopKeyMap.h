#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/xr/DesktopInputState.h"

namespace ballpoint {

// What the desktop emulator's keys do.
enum class DesktopAction : std::uint8_t {
    MoveForward, MoveBack, MoveLeft, MoveRight, MoveDown, MoveUp,
    TurnLeft, TurnRight, LookUp, LookDown,
    SwitchHand, SwitchControllersAndHands,
    StickUp, StickDown, StickLeft, StickRight, StickClick,
    ButtonOne, ButtonTwo, Start, Back,
    FineDepth, DrawingAid, ToggleHelp,
    LeftStickUp, LeftStickDown, LeftStickLeft, LeftStickRight, LeftStickClick, RightStickLeft, RightStickRight,
    PoseTeleportAim, PoseTeleportRelease,
    Count
};

struct DesktopBinding {
    DesktopAction action;
    DesktopKey key;
    std::string_view description;
};

// The emulator's one key map: it drives the emulator and writes the help text, so the two agree.
class DesktopKeyMap {
public:
    static std::span<const DesktopBinding> Bindings();
    static DesktopKey KeyFor(DesktopAction action);
    static bool IsHeld(const DesktopInputState& input, DesktopAction action) {
        return input.IsHeld(KeyFor(action));
    }
    // Keys and mouse, one line each, for `ballpoint --help` and the on-screen panel.
    static std::string HelpText();
};

}  // namespace ballpoint
