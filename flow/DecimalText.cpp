#include "flow/DecimalText.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace ballpoint {

std::string ShortestDecimal(float value) {
    if (value == 0.0f) return "0";  // also turns -0 into "0"
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed);
    if (error != std::errc{}) return "0";
    return std::string(buffer, end);
}

std::string TwoDecimals(float value) {
    // Rounded in double so that the tie test sees the float's exact value, not a product error.
    const double scaled = static_cast<double>(value) * 100.0;
    const double rounded = std::nearbyint(scaled) / 100.0;  // default rounding mode: ties to even
    return ShortestDecimal(static_cast<float>(rounded));
}

}  // namespace ballpoint
