#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"

namespace ballpoint {

class SimulatedBackend;

// A walk through Freemode as controller input, frame by frame at 72 frames a second, with the
// rig's own controls: the left thumbstick aims the teleport (pushed past 3/4, let go to jump), its
// click switches between teleporting and walking, and walks; the right thumbstick snap-turns. The
// head and hands stay where a standing player holds them.
//
// In order: a teleport straight ahead; a snap turn right and an aim at the area where landing is
// refused, let go without a jump; a snap turn back left; a switch to walking and two seconds of
// walking forward; a switch back to teleporting and a teleport onto the named landing platform.
class FreemodeScript {
public:
    enum class Mark { FirstTeleportLanded, RefusedAim, TurnedBack, Walked, OnPlatform, Count };

    FreemodeScript();

    int FrameCount() const { return static_cast<int>(_frames.size()); }
    // Sets the backend's state for that frame; frame 0 also connects the headset and controllers.
    void Apply(SimulatedBackend& backend, int frame);
    // The frame at the end of each step, once its effect has settled.
    int MarkFrame(Mark mark) const { return _marks[static_cast<std::size_t>(mark)]; }
    // Frames worth a screenshot: the arc over valid ground, the arc over the refused area, and the
    // view half covered during the first teleport.
    int ValidArcFrame() const { return _validArc; }
    int InvalidArcFrame() const { return _invalidArc; }
    int DimmedFrame() const { return _dimmed; }

private:
    struct Frame {
        Vector2 leftStick;
        bool leftClick;
        Vector2 rightStick;
    };
    void Hold(int frames, Vector2 leftStick = {}, bool leftClick = false, Vector2 rightStick = {});
    void SetMark(Mark mark) { _marks[static_cast<std::size_t>(mark)] = FrameCount(); }

    std::vector<Frame> _frames;
    int _marks[static_cast<std::size_t>(Mark::Count)] = {};
    int _validArc = 0;
    int _invalidArc = 0;
    int _dimmed = 0;
    std::uint32_t _left = 0;
    std::uint32_t _right = 0;
};

}  // namespace ballpoint
