#pragma once

#include <typeindex>
#include <typeinfo>

namespace ballpoint {

// Within each phase of a frame (every physics step, every frame, after every frame) components run
// by update order, lowest first, and within one order in the order they went live. The bands name
// the stages a frame goes through; a type may sit between two bands (UpdateBand::Hands + 1).
namespace UpdateBand {
inline constexpr int INPUT = 100;         // devices read into one state
inline constexpr int HANDS = 200;         // hands or controllers chosen, fingertips placed
inline constexpr int DRAWING = 300;       // strokes extended
inline constexpr int GRABBERS = 400;      // grabs and releases
inline constexpr int HELD_OBJECTS = 500;  // held objects steered, their input passed on
inline constexpr int UI = 600;            // buttons and panels follow the fingertips
inline constexpr int DEFAULT = 1000;      // everything else
}  // namespace UpdateBand

// The declared orders, by component type. Declare before the type's first component goes live;
// a type that is not declared runs at UpdateBand::DEFAULT.
class UpdateOrder {
public:
    static void Declare(std::type_index type, int order);
    template <class T>
    static void Declare(int order) {
        Declare(std::type_index(typeid(T)), order);
    }
    static int Of(std::type_index type);
};

}  // namespace ballpoint
