#include "flow/DecimalText.h"

#include <cmath>
#include <cstdio>

namespace ballpoint {

namespace {

// %g drops trailing zeros; it turns to an exponent only far outside what the labels show.
std::string General(double value, int significantDigits) {
    if (value == 0.0) return "0";  // also for -0
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%.*g", significantDigits, value);
    return buffer;
}

}  // namespace

std::string SevenDigits(float value) { return General(value, 7); }

std::string TwoDecimals(float value) {
    // In double, so that the tie test sees the float's exact value rather than a product error.
    const double rounded = std::nearbyint(static_cast<double>(value) * 100.0) / 100.0;
    return General(rounded, 15);
}

}  // namespace ballpoint
