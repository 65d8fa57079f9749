// The history file as it comes from disk: GBK bytes, section "h", year
// lines of triplets. Every draw must hold whole, valid characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "files/gbk_text.h"
#include "files/ini_store.h"
#include "files/utf8_text.h"
#include "history/history_file.h"
#include "valid_utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = tolvane::gbkToUtf8({reinterpret_cast<const char*>(data), size});
  const tolvane::HistoryFileRead read =
      tolvane::parseHistoryBody(tolvane::iniSectionInText(text, "h"));
  tolvane::fuzz::requireValidUtf8(read.failure);
  if (!read.ok() && !read.history.empty()) std::abort();
  const tolvane::DrawHistory& history = read.history;
  for (size_t row = 1; row <= history.count(); ++row) {
    const auto& draw = history.row(row);
    if (!tolvane::isValidUtf8(draw.issue) || draw.straight.size() != 3 ||
        !tolvane::isValidUtf8(draw.straight) || draw.group.size() != 3) {
      std::abort();
    }
  }
  if (!history.empty()) tolvane::fuzz::requireValidUtf8(history.nextIssueNumber());
  tolvane::fuzz::requireValidUtf8(tolvane::captionText(history.count()));
  return 0;
}
