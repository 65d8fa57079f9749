// A results page from the web: tag stripping and the drawn number.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "files/gbk_text.h"
#include "history/results_update.h"
#include "valid_utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string page = tolvane::gbkToUtf8({reinterpret_cast<const char*>(data), size});
  // The stripping gets a copy, so page reaches the later calls unchanged whatever happens to the
  // argument.
  std::string text = page;
  tolvane::fuzz::requireValidUtf8(tolvane::datacleardm(text));
  tolvane::fuzz::requireValidUtf8(text);
  tolvane::fuzz::requireValidUtf8(tolvane::normaliseResultsPage(page));
  // Finding no number is a valid outcome, but a found one must be exactly three ASCII digits, such
  // as 007.
  if (const auto number = tolvane::straightNumberOfPage(page)) {
    if (number->size() != 3) std::abort();
    for (const char c : *number)
      if (c < '0' || c > '9') std::abort();
  }
  return 0;
}
