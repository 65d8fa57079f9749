#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/task_control.h"

namespace tolvane {

// The tables of an HTML page or fragment (a saved results page, a table
// copied from a browser), read in one pass in time linear in the text: no
// tag, entity or script makes it look further than its own end.

// One row of a table: the table's index (0-based, in the order the tables
// start; a nested table is a table of its own) and the row's number within
// that table (from 1).
using HtmlRowSink =
    std::function<void(size_t table, const std::vector<std::string>& cells, size_t row)>;

// Cells are the text of <td> and <th> with tags dropped, entities decoded and
// blanks collapsed, cut at kMaxHtmlCellBytes; a cell with colspan="n" is
// followed by n-1 empty cells (its text is not repeated). Rows and cells
// outside any <table> belong to a table of their own. Scripts, styles and
// comments are skipped; rows without cells give no row. A row of more than
// kMaxHtmlRowCells cells stops the reading: the Chinese reason is returned
// (empty when the text was read whole, or when `control` stopped it).
std::string readHtmlTables(std::string_view html, const HtmlRowSink& sink,
                           const TaskControl& control = {});

// A table of draws has a few columns; a row far wider is no such table.
inline constexpr size_t kMaxHtmlRowCells = 1000;
inline constexpr size_t kMaxHtmlColspan = 1000;
inline constexpr size_t kMaxHtmlCellBytes = 4096;

}  // namespace tolvane
