// A draw import file: decoding (UTF-8 or GBK), parsing, the plan against a
// short history and its report.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "files/utf8_text.h"
#include "history/draw_import.h"
#include "valid_utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text =
      tolvane::decodeDrawImportBytes({reinterpret_cast<const char*>(data), size});
  if (!tolvane::isValidUtf8(text)) std::abort();
  const tolvane::DrawImportFile file = tolvane::parseDrawImport(text);
  tolvane::fuzz::requireAllValidUtf8(file.badLines);
  const tolvane::DrawHistory history(
      {tolvane::makeDrawRecord("2026001", "123"), tolvane::makeDrawRecord("2026002", "456")});
  const tolvane::DrawImportPlan plan = tolvane::planDrawImport(history, file);
  tolvane::fuzz::requireValidUtf8(tolvane::drawImportReport(plan));
  return 0;
}
