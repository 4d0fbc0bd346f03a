#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace ballpoint {

class Engine;
class TextLabel;

// Frame statistics of a run (--stats): every frame's length, the physics steps, the draw calls
// and the drawn pieces. Printed at exit; F3 in the window shows the same figures live, on a label
// in front of the main camera, refreshed twice a second.
class FrameStats {
public:
    struct Summary {
        std::size_t frames = 0;
        double frameMedianMs = 0;
        double frameP99Ms = 0;
        double frameMaxMs = 0;
        double physicsMedianMs = 0;
        double physicsP99Ms = 0;
        std::size_t drawCalls = 0;
        std::size_t pieces = 0;
    };

    // After each engine frame, with how long it took.
    void FrameDone(Engine& engine, double seconds);
    Summary Summarise(Engine& engine) const;
    // "stats: ..." lines, as printed at exit.
    static std::string Describe(const Summary& summary);

private:
    void ShowLive(Engine& engine);

    std::vector<float> _frameMs;
    std::vector<float> _physicsMs;
    std::int64_t _physicsSteps = 0;
    bool _keyWasHeld = false;
    bool _live = false;
    double _sinceRefresh = 0;
    Ref<TextLabel> _label;
};

}  // namespace ballpoint
