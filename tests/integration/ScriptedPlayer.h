#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"

namespace ballpoint {

class SimulatedBackend;

// Where the scripted players' headset stands and looks (Euler degrees), in the tracking space:
// looking down at the course, with the result panel still in view.
inline constexpr Vector3 SCRIPTED_HEAD_POSITION{0, 1.5f, 0};
inline constexpr Vector3 SCRIPTED_HEAD_EULER{25, 0, 0};
// Where the right hand waits, in front of the player, and the left hand all along, out of the way.
inline constexpr Vector3 SCRIPTED_HAND_REST{0.3f, 1.0f, 0.1f};
inline constexpr Vector3 SCRIPTED_LEFT_HAND_AWAY{-0.4f, 1.0f, 0.1f};

// What the scripted players share. Connects a Quest headset at the scripted head pose and the
// runtime's input subsystem; returns the headset.
std::uint32_t ConnectScriptedHeadset(SimulatedBackend& backend);
// The headset, then both Touch controllers, the left one put at `leftAt`; returns the right
// controller.
std::uint32_t ConnectScriptedDevices(SimulatedBackend& backend, Vector3 leftAt);

// One hand's path, a frame at a time: where the hand is and what it does there (buttons, stick:
// the script's own Input).
template <class Input>
class HandPath {
public:
    struct Frame {
        Vector3 at;
        Input input;
    };

    explicit HandPath(Vector3 start) : _at(start) {}

    // Straight there in `frames` frames, doing `input` all the way.
    void MoveTo(Vector3 to, int frames, const Input& input) {
        const Vector3 from = _at;
        for (int i = 1; i <= frames; ++i) {
            _frames.push_back({Vector3::Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)), input});
        }
        _at = to;
    }
    void Hold(int frames, const Input& input) {
        for (int i = 0; i < frames; ++i) _frames.push_back({_at, input});
    }
    void Add(Vector3 at, const Input& input) {
        _frames.push_back({at, input});
        _at = at;
    }

    Vector3 At() const { return _at; }
    int Count() const { return static_cast<int>(_frames.size()); }
    // Past the end, the last frame.
    const Frame& operator[](int frame) const {
        return _frames[static_cast<std::size_t>(frame < Count() ? frame : Count() - 1)];
    }

private:
    std::vector<Frame> _frames;
    Vector3 _at;
};

}  // namespace ballpoint
