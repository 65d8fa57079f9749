#pragma once

#include <string_view>

namespace tolvane {

// The number a text starts with, as a typed answer is read: leading spaces
// and tabs skipped, an optional sign, digits with an optional fraction and
// exponent. An empty or non-numeric text, or one whose number is out of
// range, counts as 0.
double leadingNumber(std::string_view text);

}  // namespace tolvane
