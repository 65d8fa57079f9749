#pragma once

// The property every target checks on everything it gets out of its parser:
// text that reaches a grid, a box, a file or a terminal is valid UTF-8.
#include <cstdlib>
#include <string_view>

#include "files/utf8_text.h"

namespace tolvane::fuzz {

inline void requireValidUtf8(std::string_view text) {
  if (!isValidUtf8(text)) std::abort();
}

template <typename Texts>
void requireAllValidUtf8(const Texts& texts) {
  for (const auto& text : texts) requireValidUtf8(text);
}

}  // namespace tolvane::fuzz
