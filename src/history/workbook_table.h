#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/task_control.h"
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
// which the caller then drops. A part with a document type or an entity
// declaration is refused at once, and so is a workbook past the bounds
// below. `control` is asked between pieces whether to stop; a stopped read
// gives no reason (the caller sees the cancel).
std::string readWorkbookRows(std::string_view bytes, const std::filesystem::path& path,
                             const TableRowSink& sink, const TaskControl& control = {});

// Largest part of an .xlsx unpacked: a sheet of every draw ever is a few
// megabytes; the limit stops a zip that expands without bound. Parts are
// read as they are unpacked, never held whole.
inline constexpr size_t kMaxWorkbookPartBytes = 64 * 1024 * 1024;
// What a sheet of draws (under ten thousand rows of a few cells) is far
// from needing; a workbook past them is no draw table and is refused before
// it takes much memory. Of the shared strings only those the sheet uses are
// kept, and only their text counts against the bytes.
inline constexpr size_t kMaxWorkbookSharedStrings = 200'000;
inline constexpr size_t kMaxWorkbookSharedStringBytes = 4 * 1024 * 1024;
inline constexpr size_t kMaxWorkbookRows = 1'000'000;
inline constexpr size_t kMaxWorkbookCellBytes = 64 * 1024;

}  // namespace tolvane
