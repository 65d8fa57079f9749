#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

namespace tolvane {

// The characters of a UTF-8 text, each as the bytes that encode it. Item
// names are read back by character position, and most of their characters
// are Chinese.
inline std::vector<std::string_view> utf8Characters(std::string_view text) {
  std::vector<std::string_view> characters;
  size_t at = 0;
  while (at < text.size()) {
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t length = 1;
    if (lead >= 0xF0) {
      length = 4;
    } else if (lead >= 0xE0) {
      length = 3;
    } else if (lead >= 0xC0) {
      length = 2;
    }
    length = std::min(length, text.size() - at);
    characters.push_back(text.substr(at, length));
    at += length;
  }
  return characters;
}

}  // namespace tolvane
