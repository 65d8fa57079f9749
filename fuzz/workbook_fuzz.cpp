// An .xlsx workbook from outside: the zip, the shared strings and the first
// sheet. The input is a workbook's bytes when it starts like a zip, else the
// sheet's XML and the shared strings' XML separated by a NUL, zipped here,
// so that the XML readers are reached without the fuzzer making zips. Every
// cell and reason is valid UTF-8, no row is wider than the columns kept, and
// the bounds hold (scripts/fuzz.sh runs this target with a tight time and
// memory limit).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "history/workbook_table.h"
#include "support/archive_maker.h"
#include "valid_utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string bytes;
  if (input.substr(0, 2) == "PK") {
    bytes = input;
  } else {
    const size_t split = input.find('\0');
    const std::string_view sheet = input.substr(0, split);
    const std::string_view strings =
        split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    bytes = tolvane::testing::makeArchive(tolvane::testing::ArchiveKind::Zip,
                                          {{"xl/worksheets/sheet1.xml", std::string(sheet)},
                                           {"xl/sharedStrings.xml", std::string(strings)}});
  }
  size_t rows = 0;
  const std::string failure =
      tolvane::readWorkbookRows(bytes, {}, [&rows](const auto& cells, size_t) {
        if (++rows > tolvane::kMaxWorkbookRows || cells.size() > 64) std::abort();
        for (const std::string& cell : cells) tolvane::fuzz::requireValidUtf8(cell);
      });
  tolvane::fuzz::requireValidUtf8(failure);
  return 0;
}
