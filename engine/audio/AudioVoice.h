#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace ballpoint {

class AudioClip;

// One playing source as a backend hears it this frame: plain values, so backends never touch
// components. `time` is where the frame's sound begins in the clip.
struct AudioVoice {
    ObjectId source;
    std::shared_ptr<const AudioClip> clip;
    double time = 0.0;
    float volume = 1.0f;  // the source's own volume (0 when muted), before the listener's
    float pitch = 1.0f;
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    Vector3 position;
    bool loop = false;
    std::uint64_t playSerial = 0;
};

struct AudioListenerState {
    Vector3 position;
    Quaternion rotation;
    float volume = 1.0f;
};

}  // namespace ballpoint
