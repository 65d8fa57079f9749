/*
 * Measures the numeric start of a text by hand and gives only that piece to strtod, so the
 * hexadecimal, inf and nan forms that strtod also reads do not count.
 */
#include "slips/leading_number.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace tolvane {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

double leadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  const size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  }
  // A lone sign or dot ends here, while ".5" and "5." both pass.
  if (digits == 0) return 0;
  // An exponent only counts when digits follow it ("2e" is just 2).
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    // k looks ahead and i moves only on success: "2e3x" takes "2e3", which is 2000.
    size_t k = i + 1;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
    if (k < text.size() && isDigit(text[k])) {
      while (k < text.size() && isDigit(text[k])) ++k;
      i = k;
    }
  }
  const std::string number(text.substr(start, i - start));
  // strtod does not clear errno, so an older ERANGE would turn a good number into 0.
  errno = 0;
  const double value = std::strtod(number.c_str(), nullptr);
  if (errno == ERANGE || !std::isfinite(value)) return 0;
  return value;
}

}  // namespace tolvane
