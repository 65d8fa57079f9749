#pragma once

#include <string_view>

namespace tolvane {

// Small tests on text that every room makes. They look at ASCII bytes only,
// so a byte of a multi-byte UTF-8 or GBK character never matches, and they
// do not consult the locale as <cctype> does.

inline constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The text without the spaces, tabs, CRs and LFs around it.
inline constexpr std::string_view trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

inline constexpr bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace tolvane
