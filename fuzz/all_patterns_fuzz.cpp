// The all-patterns file of the last statistics run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "files/gbk_text.h"
#include "stats/item_view.h"
#include "valid_utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = tolvane::gbkToUtf8({reinterpret_cast<const char*>(data), size});
  const auto rows = tolvane::parseAllPatternsText(text);
  // Even empty or meaningless text must parse to at least one row; the abort makes the fuzzer
  // report the input as a crash.
  if (rows.empty()) std::abort();
  for (const auto& row : rows) tolvane::fuzz::requireAllValidUtf8(row);
  return 0;
}
