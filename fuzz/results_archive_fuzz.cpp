// The archive text of every draw: refused as a whole or read into draws
// that are all real draws, one per issue, in issue order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "history/results_source_parsers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto read = tolvane::parseResultsArchive({reinterpret_cast<const char*>(data), size});
  if (!read) {
    if (read.message().empty()) std::abort();
    return 0;
  }
  uint32_t previous = 0;
  for (const tolvane::SourceDraw& draw : *read) {
    if (draw.issue <= previous || draw.issue / 1000 < tolvane::kFirstIssueYear ||
        draw.issue / 1000 > tolvane::kLastIssueYear || draw.issue % 1000 == 0)
      std::abort();
    for (const char c : draw.straight)
      if (c < '0' || c > '9') std::abort();
    previous = draw.issue;
  }
  return 0;
}
