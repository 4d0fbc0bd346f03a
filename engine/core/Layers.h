#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace ballpoint {

// The project's named layers (0..31) and tags. The table is fixed at build time.
class Layers {
public:
    static constexpr int DEFAULT = 0;
    static constexpr int IGNORE_RAYCAST = 2;
    static constexpr int UI = 5;
    static constexpr int BALL = 8;
    static constexpr int DRAWING = 9;
    static constexpr int HAND_COLLIDERS = 10;
    static constexpr std::uint32_t ALL = 0xffffffffu;

    // -1 for a name that is not in the table.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed layer.
    static std::string_view LayerToName(int layer);
    // Unknown names add nothing.
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
    static constexpr std::uint32_t MaskOf(int layer) { return 1u << layer; }
};

class Tags {
public:
    static constexpr std::string_view UNTAGGED = "Untagged";
    static constexpr std::string_view MAIN_CAMERA = "MainCamera";
    static constexpr std::string_view PLAYER = "Player";
    static bool IsDefined(std::string_view tag);
};

}  // namespace ballpoint
