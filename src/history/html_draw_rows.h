#pragma once

#include <string>
#include <string_view>

#include "base/task_control.h"
#include "history/table_text.h"

namespace tolvane {

// The rows of the one table of an HTML page that holds the draws: the table
// with the most rows that have an issue and a number (a saved results page
// also has tables of links, adverts and a pager). Its pager and navigation
// rows ("共 98 期 上一页 下一页") are left out, and its rows are numbered
// within it, so that a row's number is the one a player counts in that
// table. Without such a table every table's rows are given. Returns the
// reason the page cannot be read (see readHtmlTables), empty when it was.
std::string readHtmlDrawRows(std::string_view html, const TableRowSink& sink,
                             const TaskControl& control = {});

// A row of a results page that only leads to other pages: a pager word or a
// "共…期/页" count, and no issue.
bool isNavigationRow(const std::vector<std::string>& cells);

}  // namespace tolvane
