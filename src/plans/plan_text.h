#pragma once

#include <string>
#include <string_view>

#include "files/number_text.h"
#include "files/utf8_text.h"

namespace tolvane {

// A number as plain decimal text: at most 15 significant digits, no exponent,
// no separators, no trailing zeros ("6", "0.5", "1040"). This hides the last
// bits of binary fractions, so 0.1 + 0.2 shows as "0.3".
std::string plainNumberText(double value);

// A value with exactly two decimals, halves rounded away from zero on the
// value's 15-digit decimal form (12.345 gives "12.35").
std::string twoDecimalText(double value);

}  // namespace tolvane
