#include "slips/leading_number.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace tolvane {

double leadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::string number;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number.push_back(text[i++]);
  bool digits = false;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    number.push_back(text[i++]);
    digits = true;
  }
  if (i < text.size() && text[i] == '.') {
    number.push_back(text[i++]);
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
      number.push_back(text[i++]);
      digits = true;
    }
  }
  if (!digits) return 0;
  return std::strtod(number.c_str(), nullptr);
}

}  // namespace tolvane
