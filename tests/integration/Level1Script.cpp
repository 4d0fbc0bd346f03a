#include "tests/integration/Level1Script.h"

#include "engine/xr/SimulatedBackend.h"
#include "engine/xr/XRUsage.h"

namespace ballpoint {

namespace {

constexpr int SECOND = 72;
const Vector3 REST{0.3f, 1.0f, 0.1f};
// The world places of the buttons in the Level1 scene (table and result panel).
const Vector3 START_BUTTON{0.38f, 0.81f, 0.27f};
const Vector3 NEXT_BUTTON{0.1f, 0.969f, 0.691f};
// The menu's LEVELS button, then the level panel's PLAY LEVEL (level 1 is selected when it opens).
const Vector3 MENU_LEVELS_BUTTON{-0.17f, 1.355f, 0.8f};
const Vector3 MENU_PLAY_LEVEL_BUTTON{0.16f, 1.27f, 0.8f};
// The logo lets the menu in once it has faded out, about seven seconds after boot.
constexpr int BOOT_WAIT = 8 * SECOND;

}  // namespace

Level1Script::Level1Script(Start start) : _path(REST) {
    if (start == Start::AtBoot) {
        Hold(BOOT_WAIT, 0);
        for (const Vector3& button : {MENU_LEVELS_BUTTON, MENU_PLAY_LEVEL_BUTTON}) {
            MoveTo(button - Vector3{0, 0, 0.1f}, 40, 0);
            MoveTo(button, 15, 0);
            Hold(20, 0);
            MoveTo(button - Vector3{0, 0, 0.1f}, 15, 0);
            // The panel opens after the button's delay.
            Hold(SECOND / 2, 0);
        }
        MoveTo(REST, 40, 0);
        // The button's delay, the fade and the one-second load.
        Hold(2 * SECOND, 0);
    }
    Hold(SECOND, 0);
    for (float x : STROKE_XS) {
        MoveTo({x, 0.90f, 0.53f}, 30, 0);
        Hold(3, 0);
        Hold(3, 1);
        MoveTo({x, 0.835f, 0.80f}, 90, 1);
        Hold(3, 0);
        MoveTo({x, 0.98f, 0.80f}, 15, 0);
    }
    MoveTo(START_BUTTON + Vector3{0, 0.14f, 0}, 40, 0);
    MoveTo(START_BUTTON + Vector3{0, 0.005f, 0}, 20, 0);
    _startPress = FrameCount();
    Hold(20, 0);
    MoveTo(START_BUTTON + Vector3{0, 0.14f, 0}, 20, 0);
    // Each change of the stick is one push.
    Hold(1, 0, {0, 0.5f});
    Hold(1, 0, {0, 0.51f});
    Hold(1, 0);
    Hold(7 * SECOND, 0);
    _counted = FrameCount();
    MoveTo(NEXT_BUTTON - Vector3{0, 0, 0.1f}, 40, 0);
    MoveTo(NEXT_BUTTON, 15, 0);
    _nextPress = FrameCount();
    Hold(20, 0);
    MoveTo(NEXT_BUTTON - Vector3{0, 0, 0.1f}, 15, 0);
    Hold(2 * SECOND, 0);
}

void Level1Script::Apply(SimulatedBackend& backend, int frame) {
    if (frame == 0) _right = ConnectScriptedDevices(backend, LEFT_HAND_AWAY);
    const auto& step = _path[frame];
    XRDeviceState& right = backend.Device(_right);
    right.Set(XRUsage::DevicePosition, step.at - Vector3{0, 0, TIP_OFFSET_Z});
    right.Set(XRUsage::Trigger, step.input.trigger);
    right.Set(XRUsage::Primary2DAxis, step.input.stick);
}

}  // namespace ballpoint
