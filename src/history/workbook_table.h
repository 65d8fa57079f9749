#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "history/table_text.h"

namespace tolvane {

// Spreadsheet workbooks offered for download by results sites: Excel 2007
// and later (.xlsx, a zip of XML parts, read with libarchive and expat) and
// Excel 97-2003 (.xls, read with FreeXL, which reads from a file).

// True when the bytes start like a workbook of either kind.
bool isWorkbook(std::string_view bytes);

// Gives `sink` the rows of the workbook's first sheet one by one, each cell
// as its text (a number without a fraction as its digits), with the row's
// number. `path` is the file the bytes came from (an .xls is read from
// there). Returns the Chinese reason the workbook cannot be read, empty on
// success; a sheet found damaged part-way may have given rows before that,
// which the caller then drops.
std::string readWorkbookRows(std::string_view bytes, const std::filesystem::path& path,
                             const TableRowSink& sink);

// Largest part of an .xlsx unpacked: a sheet of every draw ever is a few
// megabytes; the limit stops a zip that expands without bound.
inline constexpr size_t kMaxWorkbookPartBytes = 64 * 1024 * 1024;

}  // namespace tolvane
