#pragma once

#include <cstdint>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Describer.h"
#include "handtracking/Finger.h"

namespace ballpoint {

// Which hand a finger pose is for. The opposite order of ControllerHand, where Left is 0.
enum class FingerHand : std::int32_t { Right = 0, Left = 1 };

// A recorded hand pose (a data asset under content/data/poses/): per finger, reference measures
// that the live hand must match. A new pose is for the right hand and has the five fingers Thumb,
// Index, Middle, Ring and Pinky, each tracked, each with three zero measures.
class FingersPose : public Asset {
public:
    FingerHand hand = FingerHand::Right;
    std::vector<Finger> fingers = DefaultFingers();

    static std::vector<Finger> DefaultFingers();
    static void Describe(Describer<FingersPose>& describer);
};

}  // namespace ballpoint
