/*
 * Counts up before returning, so the first number is 1.
 */
#include "engine/render/RenderResourceId.h"

namespace ballpoint {

std::uint64_t RenderResourceId::Next() {
    static std::uint64_t next = 0;
    return ++next;
}

}  // namespace ballpoint
