#pragma once

#include <cstdint>
#include <functional>

#include "engine/math/Vector3.h"
#include "engine/render/Key.h"
#include "engine/render/WindowInput.h"

namespace ballpoint {

class DesktopEmulatorBackend;
enum class DesktopAction : std::uint8_t;
class HoverButton;
class Transform;
class LevelSession;
class RenderModule;

// A person at the desktop, for tests: mouse and keys go into the window input that the desktop
// emulator reads, frame by frame, exactly as the window gives them. The fingertip is aimed the way
// a person aims it, by looking: from where the emulator shows the head and the fingertip, the
// mouse goes over the target and the wheel turns (fine steps with Shift near the end) until the
// fingertip is there.
class DesktopPlayer {
public:
    static constexpr int WIDTH = 1280;
    static constexpr int HEIGHT = 720;

    // Becomes the emulator's input source.
    DesktopPlayer(LevelSession& session, DesktopEmulatorBackend& emulator);

    int Frames() const { return _frames; }
    void Wait(int frames);
    // Steps until `done` or `maxFrames` frames; whether it was done.
    bool WaitUntil(const std::function<bool()>& done, int maxFrames);

    // The active fingertip in the world, as the rig shows it.
    Vector3 Fingertip() const;
    // Glides the fingertip to `world` over `frames` frames. With the left button up the wheel
    // follows too and the fingertip is then held until it is within 3 mm (at most a second more);
    // while drawing only the mouse moves (the drawing aid keeps the depth).
    void MoveTipTo(Vector3 world, int frames);

    // One frame's step of the fingertip towards `world`, at most `metres` long (wheel included).
    void NudgeTipTowards(Vector3 world, float metres);
    // A push of the button with the fingertip along its travel, as ControllerPlayer::Press.
    void Press(const HoverButton& button);
    // The right button (grip) held with the fingertip on `handle`, and let go.
    void Grab(const Transform& handle);
    void LetGo();

    void Hold(MouseButton button, bool held);
    void Hold(Key key, bool held);
    // Down for one frame, then up.
    void Tap(Key key);
    // The window key the emulator maps to `action`, tapped.
    void Tap(DesktopAction action);

private:
    void Step();
    void Aim(Vector3 world, bool withWheel);
    Vector3 InHeadSpace(Vector3 world) const;

    LevelSession& _session;
    DesktopEmulatorBackend& _emulator;
    RenderModule* _render = nullptr;
    WindowInput _input;
    int _frames = 0;
};

}  // namespace ballpoint
