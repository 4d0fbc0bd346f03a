#pragma once

#include <string>

namespace ballpoint {

// How the table's labels write numbers: at most 7 significant digits, a point as separator, no
// trailing zeros. A single-precision product such as 0.02 × 100 reads "2", not its last digits.
std::string SevenDigits(float value);

// The paint label: rounded to 2 decimals (ties to the even neighbour), written without trailing
// zeros ("12.5", "0").
std::string TwoDecimals(float value);

}  // namespace ballpoint
