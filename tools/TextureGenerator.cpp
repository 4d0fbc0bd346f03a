// Writes the game's generated textures into a folder (content/textures in the repository):
//   ballpoint_texgen OUTPUT_FOLDER
// palette.png is the colour disk the palette samples: hue around the centre, full saturation at
// the rim fading to white in the middle; outside the disk, transparent black.
#include <cmath>
#include <filesystem>
#include <iostream>

#include "engine/render/Texture.h"

namespace {

ballpoint::Color HueToColor(float hue) {
    const float h = hue * 6.0f;
    const float x = 1.0f - std::abs(std::fmod(h, 2.0f) - 1.0f);
    switch (static_cast<int>(h) % 6) {
        case 0: return {1, x, 0, 1};
        case 1: return {x, 1, 0, 1};
        case 2: return {0, 1, x, 1};
        case 3: return {0, x, 1, 1};
        case 4: return {x, 0, 1, 1};
        default: return {1, 0, x, 1};
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: ballpoint_texgen OUTPUT_FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);

    constexpr int SIZE = 256;
    ballpoint::Texture palette(SIZE, SIZE, ballpoint::Color::Clear());
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / SIZE * 2.0f - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) / SIZE * 2.0f - 1.0f;
            const float radius = std::sqrt(u * u + v * v);
            if (radius > 1.0f) continue;
            float hue = std::atan2(v, u) / 6.28318530718f;
            if (hue < 0) hue += 1.0f;
            palette.SetPixel(x, y, ballpoint::Color::Lerp(ballpoint::Color::White(), HueToColor(hue), radius));
        }
    }
    const auto path = folder / "palette.png";
    if (auto saved = palette.SavePng(path); !saved) {
        std::cerr << saved.ErrorMessage() << "\n";
        return 1;
    }
    std::cout << path.string() << "\n";
    return 0;
}
