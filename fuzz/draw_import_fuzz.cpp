// A table of draws from outside: decoding (UTF-8, UTF-16, GBK), the
// delimited and HTML table readers (bounded: no row wider than the bound), the column finding, the
// plan against a short history and its report. Every report is valid UTF-8 without control
// characters other than its line breaks, and every row of the table is
// counted once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "files/utf8_text.h"
#include "history/draw_import.h"
#include "history/html_table.h"
#include "history/table_text.h"

namespace {

void checkReport(const tolvane::DrawTable& table) {
  const tolvane::DrawHistory history(
      {tolvane::makeDrawRecord("2026001", "123"), tolvane::makeDrawRecord("2026002", "456")});
  const tolvane::DrawImportPlan plan = tolvane::planDrawImport(history, table);
  const std::string report = tolvane::drawImportReport(plan);
  if (!tolvane::isValidUtf8(report)) std::abort();
  for (const char c : report)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\n') std::abort();
  if (plan.toAdd.size() + plan.known + plan.conflicts + plan.afterGap != table.draws.size())
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string text = tolvane::decodeOwnedTableBytes(std::string(bytes));
  if (!tolvane::isValidUtf8(text)) std::abort();
  checkReport(tolvane::parseDrawImport(text));
  for (const char delimiter : {',', '\t', ' '}) {
    tolvane::DrawTableReader reader;
    tolvane::readDelimitedRows(
        text, delimiter, [&reader](const auto& cells, size_t line) { reader.addRow(cells, line); });
    checkReport(reader.finish());
  }
  tolvane::DrawTableReader html;
  const std::string failure =
      tolvane::readHtmlTables(text, [&html](size_t, const auto& cells, size_t row) {
        if (cells.size() > tolvane::kMaxHtmlRowCells) std::abort();
        for (const std::string& cell : cells)
          if (!tolvane::isValidUtf8(cell) || cell.size() > 4 * tolvane::kMaxHtmlCellBytes)
            std::abort();
        html.addRow(cells, row);
      });
  if (!tolvane::isValidUtf8(failure)) std::abort();
  checkReport(html.finish());
  return 0;
}
