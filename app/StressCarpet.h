#pragma once

#include "engine/math/Vector3.h"

namespace ballpoint {

// Where the pieces of a stress drawing lie: rows of segments along x from the middle outwards
// (+x for the right hand, -x for the left), side by side in z in front of the table, in layers
// below the top one (layer 0; a negative layer lies above it). Both --stress and the game
// benchmark draw it, so that the scene people try is the one measured.
struct StressCarpet {
    static constexpr int SEGMENTS_PER_ROW = 24;
    static constexpr int ROWS_PER_LAYER = 40;
    static constexpr float SEGMENT = 0.025f;
    static constexpr float ROW_SPACING = 0.021f;
    static constexpr float TOP = 0.95f;
    static constexpr float NEAR_Z = 0.55f;

    // The end of segment `along` of a row of a layer (0 is where the row starts), on one side.
    static Vector3 Point(int layer, int row, int along, float side) {
        return {side * static_cast<float>(along) * SEGMENT, TOP - static_cast<float>(layer) * ROW_SPACING,
                NEAR_Z + static_cast<float>(row) * ROW_SPACING};
    }
};

}  // namespace ballpoint
