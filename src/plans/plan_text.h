#pragma once

#include <string>
#include <string_view>

#include "slips/leading_number.h"

namespace tolvane {

// A number as plain decimal text: at most 15 significant digits, no exponent,
// no separators, no trailing zeros ("6", "0.5", "1040"). This hides the last
// bits of binary fractions, so 0.1 + 0.2 shows as "0.3".
std::string plainNumberText(double value);

// A value with exactly two decimals, halves rounded away from zero on the
// value's 15-digit decimal form (12.345 gives "12.35").
std::string twoDecimalText(double value);

// The number of characters (code points) of a UTF-8 text.
size_t characterCount(std::string_view utf8);

// A UTF-8 text without its first `count` characters.
std::string dropCharacters(std::string_view utf8, size_t count);

// The first `count` characters of a UTF-8 text.
std::string firstCharacters(std::string_view utf8, size_t count);

// Characters `first` (counting from 1) to `first + count - 1`.
std::string middleCharacters(std::string_view utf8, size_t first, size_t count);

}  // namespace tolvane
