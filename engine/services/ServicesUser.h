#pragma once

#include <cstdint>
#include <string>

namespace ballpoint {

// A user of the platform services as the services know them.
struct ServicesUser {
    std::uint64_t id = 0;
    std::string displayName;

    friend bool operator==(const ServicesUser&, const ServicesUser&) = default;
};

}  // namespace ballpoint
