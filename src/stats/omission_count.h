#pragma once

#include <string_view>

namespace tolvane {

// The omission count T (`Temptjqs`) from the text of its box: the decimal
// number at the start of the text, blanks anywhere ignored, rounded to the
// nearest whole number with halves to even. A text that does not start with
// a number, and a value outside the 32-bit range, read as 0. Negative values
// are allowed.
int parseOmissionCount(std::string_view text);

}  // namespace tolvane
