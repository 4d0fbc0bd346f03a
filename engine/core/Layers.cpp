/*
 * Maps layer names to numbers, numbers to names and name lists to bit masks through one
 * compile-time table indexed by layer number, and checks tags by exact comparison.
 */
#include "engine/core/Layers.h"

#include <array>

namespace ballpoint {

namespace {

constexpr std::array<std::string_view, 32> LAYER_NAMES = [] {
    std::array<std::string_view, 32> names{};
    names[Layers::DEFAULT] = "Default";
    names[Layers::IGNORE_RAYCAST] = "Ignore Raycast";
    names[Layers::UI] = "UI";
    names[Layers::BALL] = "Ball";
    names[Layers::DRAWING] = "Drawing";
    names[Layers::HAND_COLLIDERS] = "HandColliders";
    return names;
}();

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed table entries are empty views, so without this test an empty name would match layer
    // 1, the first unnamed one.
    if (name.empty()) return -1;
    for (int layer = 0; layer < 32; ++layer) {
        if (LAYER_NAMES[static_cast<std::size_t>(layer)] == name) return layer;
    }
    return -1;
}

std::string_view Layers::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return {};
    return LAYER_NAMES[static_cast<std::size_t>(layer)];
}

std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (std::string_view name : names) {
        // "Ball" and "UI" give 1 << 8 | 1 << 5, which is 0x120.
        if (const int layer = NameToLayer(name); layer >= 0) mask |= MaskOf(layer);
    }
    return mask;
}

bool Tags::IsDefined(std::string_view tag) { return tag == UNTAGGED || tag == MAIN_CAMERA || tag == PLAYER; }

}  // namespace ballpoint
