#pragma once

#include <string>
#include <string_view>

#include "base/outcome.h"

namespace tolvane {

// The omission count T (`Temptjqs`) from the text of its box: the decimal
// number at the start of the text, blanks anywhere ignored, rounded to the
// nearest whole number with halves to even. A text that does not start with
// a number, and a value outside the 32-bit range, read as 0. Negative values
// are allowed.
int parseOmissionCount(std::string_view text);

// Why a text cannot be the omission count because its number lies outside
// the 32-bit range (parseOmissionCount reads it as 0, which would be told as
// a count of 0), naming the setting and the value; not refused for any other
// text.
Outcome omissionCountRangeRefusal(std::string_view text);

}  // namespace tolvane
