#pragma once

#include <string>

namespace ballpoint {

// How the table's labels write numbers: the shortest decimal form that reads back as the same
// single-precision value, a point as separator and no trailing zeros ("2.5", "5", "0").
std::string ShortestDecimal(float value);

// The paint label: rounded to 2 decimals, ties to the even neighbour, then written as above.
std::string TwoDecimals(float value);

}  // namespace ballpoint
