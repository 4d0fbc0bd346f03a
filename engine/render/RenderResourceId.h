#pragma once

#include <cstdint>

namespace ballpoint {

// A process-wide serial number for meshes and textures, so that backends can cache GPU copies by a
// key that is never reused (an address can be).
class RenderResourceId {
public:
    static std::uint64_t Next();
};

}  // namespace ballpoint
