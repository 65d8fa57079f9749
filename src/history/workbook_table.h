#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tolvane {

// Spreadsheet workbooks offered for download by results sites: Excel 2007
// and later (.xlsx, a zip of XML parts, read with libarchive and expat) and
// Excel 97-2003 (.xls, read with FreeXL, which reads from a file).

// True when the bytes start like a workbook of either kind.
bool isWorkbook(std::string_view bytes);

// The rows of the workbook's first sheet, each cell as its text (a number
// without a fraction as its digits), with the row's number. `path` is the
// file the bytes came from (an .xls is read from there).
struct WorkbookRows {
  std::vector<std::pair<std::vector<std::string>, size_t>> rows;
  std::string failure;  // the Chinese reason the workbook cannot be read
};
WorkbookRows readWorkbookRows(std::string_view bytes, const std::filesystem::path& path = {});

// Largest part of an .xlsx unpacked: a sheet of every draw ever is a few
// megabytes; the limit stops a zip that expands without bound.
inline constexpr size_t kMaxWorkbookPartBytes = 64 * 1024 * 1024;

}  // namespace tolvane
