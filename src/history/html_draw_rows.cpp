/*
 * Picks the draws out of an HTML page by reading it twice with readHtmlTables. The first pass
 * counts, per table, the rows that look like draws; the second hands the rows of the table with
 * the highest count to the caller's sink, without the navigation rows. Both passes must read the
 * same text, because the table index found in the first selects the table in the second.
 */
#include "history/html_draw_rows.h"

#include <algorithm>
#include <vector>

#include "base/ascii_text.h"
#include "history/draw_table_reader.h"
#include "history/html_table.h"

namespace tolvane {
namespace {

// The first cell that reads as an issue is used up as the issue and is not also tried as the
// number. The number may be one cell or three cells of one digit each, so an issue followed by
// "1", "2", "3" counts through `digits`.
bool holdsADraw(const std::vector<std::string>& cells) {
  bool issue = false;
  bool number = false;
  size_t digits = 0;
  for (const std::string& cell : cells) {
    if (!issue && parseIssueCell(cell)) {
      issue = true;
      continue;
    }
    if (parseNumberCell(cell)) number = true;
    if (cell.size() == 1 && cell[0] >= '0' && cell[0] <= '9') ++digits;
  }
  return issue && (number || digits >= 3);
}

}  // namespace

bool isNavigationRow(const std::vector<std::string>& cells) {
  bool count = false;
  for (const std::string& cell : cells) {
    if (parseIssueCell(cell)) return false;
    for (const std::string_view word : {"上一页", "下一页", "首页", "尾页", "末页", "上页", "下页"})
      if (contains(cell, word)) return true;
    // "共 98 期", "共5页": a count of the pages, not a draw.
    const size_t total = cell.find("共");
    if (total != std::string::npos) {
      const std::string_view after = std::string_view(cell).substr(total);
      const bool digit = std::any_of(after.begin(), after.end(), isDigit);
      // Only noted, not returned at once: a later cell may still hold an issue, which makes the
      // row a draw. The digit must come after "共", so "第3页 共" is no count.
      count = count || (digit && (contains(after, "期") || contains(after, "页")));
    }
  }
  return count;
}

std::string readHtmlDrawRows(std::string_view html, const TableRowSink& sink,
                             const TaskControl& control) {
  // First pass: which table holds the draws. Nothing is kept but a count a
  // table, so a page costs no memory in proportion to its size.
  std::vector<size_t> drawRows;
  std::string failure = readHtmlTables(
      html,
      [&drawRows](size_t table, const std::vector<std::string>& cells, size_t) {
        // Tables without draws get a zero, which keeps the position in the vector equal to the
        // table index.
        if (drawRows.size() <= table) drawRows.resize(table + 1);
        if (holdsADraw(cells)) ++drawRows[table];
      },
      control);
  if (!failure.empty() || control.isCancelled()) return failure;
  // With counts 0, 2 and 30 the table of index 2 is chosen; on a tie max_element gives the
  // earliest one.
  const auto most = std::max_element(drawRows.begin(), drawRows.end());
  const bool found = most != drawRows.end() && *most > 0;
  const size_t chosen = found ? static_cast<size_t>(most - drawRows.begin()) : 0;
  return readHtmlTables(
      html,
      [&](size_t table, const std::vector<std::string>& cells, size_t row) {
        if (found && table != chosen) return;
        if (isNavigationRow(cells)) return;
        // The row number is passed on unchanged, so skipped navigation rows still count: with a
        // pager in row 1 the first draw is row 2.
        sink(cells, row);
      },
      control);
}

}  // namespace tolvane
