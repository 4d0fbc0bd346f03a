#pragma once

#include <string>

#include "engine/math/Vector3.h"

namespace ballpoint {

class Camera;
class TextLabel;
class Transform;

// The desktop window's shape; a screen box measures x in screen heights, so that distances along
// both axes compare.
inline constexpr float SCREEN_ASPECT = 16.0f / 9.0f;

// The smallest box around the points added, on the screen.
struct ScreenBox {
    std::string name;
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;

    // A point as the camera's WorldToViewportPoint gives it.
    void Add(Vector3 viewport);
    bool Overlaps(const ScreenBox& other) const;
    bool Inside(const ScreenBox& other) const;
};

// Where the label's glyphs land on the screen, named by its text.
ScreenBox GlyphBoxOf(const Camera& camera, TextLabel& label);

// Whether text laid out at `at` reads on the screen: its lines run left to right and its letters
// stand right side up.
bool ReadsUpright(const Camera& camera, const Transform& at);

}  // namespace ballpoint
