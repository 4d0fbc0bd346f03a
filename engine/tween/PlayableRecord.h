#pragma once

namespace ballpoint {

class Playable;

// What a handle keeps of a tween or sequence. The playable points here while it exists and
// clears the pointer when destroyed, so a handle never dangles; the last state stays readable.
struct PlayableRecord {
    Playable* playable = nullptr;
    bool complete = false;
    float elapsed = 0.0f;
    float duration = 0.0f;
};

}  // namespace ballpoint
