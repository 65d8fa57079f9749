#pragma once

#include <string>
#include <variant>
#include <vector>

namespace tolvane::testing {

// A cell of a made workbook: empty, text or a number.
using XlsCell = std::variant<std::monostate, std::string, double>;

// An Excel 97-2003 workbook (.xls: BIFF8 in a compound file) of one sheet
// holding the rows given, texts from the shared strings and numbers as
// number cells: the least FreeXL reads as a real workbook.
std::string makeXls(const std::vector<std::vector<XlsCell>>& rows);

}  // namespace tolvane::testing
