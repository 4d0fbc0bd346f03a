#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Describer.h"

namespace ballpoint {

// One finger of a finger pose: whether it takes part in matching, which finger it is, and its
// reference measures (distances of three of its bones from the wrist, at most three values).
struct Finger {
    static constexpr std::size_t MAXIMUM_BONES = 3;
    // The finger names, from the thumb to the little finger.
    static constexpr std::array<std::string_view, 5> NAMES = {"Thumb", "Index", "Middle", "Ring", "Pinky"};

    bool tracked = true;
    // "Thumb", "Index", "Middle", "Ring" or "Pinky", compared exactly.
    std::string name;
    std::vector<float> bones = std::vector<float>(MAXIMUM_BONES, 0.0f);

    Finger() = default;
    explicit Finger(std::string fingerName) : name(std::move(fingerName)) {}

    static void Describe(Describer<Finger>& describer) {
        describer.Field("tracked", &Finger::tracked)
            .Field("name", &Finger::name)
            .Field("bones", &Finger::bones, [](const std::vector<float>& values) {
                if (values.size() <= MAXIMUM_BONES) return std::string();
                return "at most " + std::to_string(MAXIMUM_BONES) + " bone measures, not " +
                       std::to_string(values.size());
            });
    }
};

}  // namespace ballpoint
