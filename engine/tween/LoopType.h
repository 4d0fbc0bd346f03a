#pragma once

namespace ballpoint {

// How a looping tween begins its next loop: from the start again, or back the way it came.
enum class LoopType { Restart, Yoyo };

}  // namespace ballpoint
