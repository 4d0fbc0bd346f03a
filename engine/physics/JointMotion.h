#pragma once

namespace ballpoint {

// What a joint lets one of its six axes do.
enum class JointMotion { Locked = 0, Limited = 1, Free = 2 };

}  // namespace ballpoint
