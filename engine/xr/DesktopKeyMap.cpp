/*
 * Keeps the desktop controls in one table of action, key and description. Key lookups and the help
 * text both read it, so a key changed there changes in the help as well. The mouse lines are plain
 * text beside it and have to be kept in step by hand.
 */
#include "engine/xr/DesktopKeyMap.h"

#include <array>

namespace ballpoint {

namespace {

using enum DesktopAction;

// Rows are found by their action, not by position, so their order only decides the order of the
// help text.
constexpr std::array<DesktopBinding, static_cast<std::size_t>(DesktopAction::Count)> BINDINGS{{
    {MoveForward, DesktopKey::W, "walk forward"},
    {MoveBack, DesktopKey::S, "walk back"},
    {MoveLeft, DesktopKey::A, "step left"},
    {MoveRight, DesktopKey::D, "step right"},
    {MoveDown, DesktopKey::Q, "crouch (lower the head)"},
    {MoveUp, DesktopKey::E, "stand up (raise the head)"},
    {TurnLeft, DesktopKey::Left, "look left"},
    {TurnRight, DesktopKey::Right, "look right"},
    {LookUp, DesktopKey::Up, "look up"},
    {LookDown, DesktopKey::Down, "look down"},
    {SwitchHand, DesktopKey::Tab, "switch the active hand (left / right)"},
    {SwitchControllersAndHands, DesktopKey::H, "switch between controllers and tracked hands"},
    {StickUp, DesktopKey::I, "active hand's thumbstick up"},
    {StickDown, DesktopKey::K, "active hand's thumbstick down"},
    {StickLeft, DesktopKey::J, "active hand's thumbstick left"},
    {StickRight, DesktopKey::L, "active hand's thumbstick right"},
    {StickClick, DesktopKey::O, "press the active hand's thumbstick"},
    {ButtonOne, DesktopKey::Digit1, "lower face button of the active hand (A right, X left)"},
    {ButtonTwo, DesktopKey::Digit2, "upper face button of the active hand (B right, Y left)"},
    {Start, DesktopKey::Escape, "start (menu) button: pauses a level"},
    {Back, DesktopKey::Backspace, "back button"},
    {FineDepth, DesktopKey::LeftShift, "held: the wheel moves the hand in fine steps"},
    {DrawingAid, DesktopKey::F, "drawing aid: strokes stay on a flat or a facing plane, or off"},
    {ToggleHelp, DesktopKey::F1, "show or hide the help overlay"},
    {LeftStickUp, DesktopKey::Home, "left thumbstick up: walk (free mode, walking) or aim the teleport; let go to jump"},
    {LeftStickDown, DesktopKey::End, "left thumbstick down: walk back"},
    {LeftStickLeft, DesktopKey::Delete, "left thumbstick left: step left, or while aiming turn the landing to face left"},
    {LeftStickRight, DesktopKey::PageDown, "left thumbstick right: step right, or while aiming turn the landing to face right"},
    {LeftStickClick, DesktopKey::X, "press the left thumbstick: switch free mode between teleporting and walking"},
    {RightStickLeft, DesktopKey::Z, "right thumbstick left: snap-turn 45 degrees left (free mode)"},
    {RightStickRight, DesktopKey::C, "right thumbstick right: snap-turn 45 degrees right (free mode)"},
}};

// The descriptions start at column 15, the same one that HelpText pads the key rows to.
constexpr std::string_view MOUSE_LINES[] = {
    "  mouse        move the active hand's fingertip under the cursor",
    "  wheel        bring the fingertip nearer or farther (Shift: fine steps)",
    "  left button  trigger (with tracked hands: pinch)",
    "  right button grip (with tracked hands: close the hand)",
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const DesktopBinding> DesktopKeyMap::Bindings() { return BINDINGS; }

DesktopKey DesktopKeyMap::KeyFor(DesktopAction action) {
    // The first row that names the action wins, so a second key for the same action would show in
    // the help but not be found here.
    for (const DesktopBinding& binding : BINDINGS) {
        if (binding.action == action) return binding.key;
    }
    // Count stands for no key; DesktopInputState::IsHeld answers false for it.
    return DesktopKey::Count;
}

std::string DesktopKeyMap::HelpText() {
    std::string text = "Desktop headset emulator (no headset needed):\n";
    for (std::string_view line : MOUSE_LINES) {
        text += line;
        text += '\n';
    }
    for (const DesktopBinding& binding : BINDINGS) {
        std::string key(DesktopKeyName(binding.key));
        // Shows Digit1 as plain 1, as it is printed on the keyboard.
        if (key.starts_with("Digit")) key = key.substr(5);
        text += "  " + key;
        // Pads the name to 13 characters: W gets 12 spaces and Backspace gets 4. A name of 13 or
        // more still gets one space, and the test keeps the unsigned subtraction from wrapping
        // round.
        text.append(key.size() < 13 ? 13 - key.size() : 1, ' ');
        text += binding.description;
        text += '\n';
    }
    return text;
}

}  // namespace ballpoint
