#pragma once

namespace ballpoint {

// Bone ids of the runtime's hand skeleton. Each finger's joints count from the palm out; the tips
// come last.
namespace HandBone {
inline constexpr int WRIST_ROOT = 0;
inline constexpr int FOREARM_STUB = 1;
inline constexpr int THUMB_0 = 2;
inline constexpr int THUMB_1 = 3;
inline constexpr int THUMB_2 = 4;
inline constexpr int THUMB_3 = 5;
inline constexpr int INDEX_1 = 6;
inline constexpr int INDEX_2 = 7;
inline constexpr int INDEX_3 = 8;
inline constexpr int MIDDLE_1 = 9;
inline constexpr int MIDDLE_2 = 10;
inline constexpr int MIDDLE_3 = 11;
inline constexpr int RING_1 = 12;
inline constexpr int RING_2 = 13;
inline constexpr int RING_3 = 14;
inline constexpr int PINKY_0 = 15;
inline constexpr int PINKY_1 = 16;
inline constexpr int PINKY_2 = 17;
inline constexpr int PINKY_3 = 18;
inline constexpr int THUMB_TIP = 19;
inline constexpr int INDEX_TIP = 20;
inline constexpr int MIDDLE_TIP = 21;
inline constexpr int RING_TIP = 22;
inline constexpr int PINKY_TIP = 23;
inline constexpr int COUNT = 24;
}  // namespace HandBone

}  // namespace ballpoint
