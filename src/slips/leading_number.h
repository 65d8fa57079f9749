#pragma once

#include <string_view>

namespace tolvane {

// The number a text starts with, as a typed answer is read: leading blanks
// skipped, an optional sign, digits with an optional decimal part. A text
// that does not start with a number reads as 0.
double leadingNumber(std::string_view text);

}  // namespace tolvane
