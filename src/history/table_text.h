#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/task_control.h"

namespace tolvane {

// Tables of outside data (files people download, text and web-page tables
// from the clipboard) read into rows of cells. Nothing here knows what the
// cells mean.

// The text of a file of unknown encoding as UTF-8: a byte-order mark decides
// UTF-8, UTF-16 LE or UTF-16 BE; without one, valid UTF-8 is taken as it is
// and anything else as GBK. The result is always valid UTF-8.
std::string decodeTableBytes(std::string_view bytes);
// The same for bytes the caller is done with: text that is UTF-8 already
// is handed back without a copy, so a large file is not held twice.
std::string decodeOwnedTableBytes(std::string bytes);

// One row: its cells and the line of the text it starts on (1-based; for an
// HTML table the row's number within its table).
using TableRowSink = std::function<void(const std::vector<std::string>& cells, size_t line)>;

// The separator of delimited text: a tab, a semicolon or a comma when most
// of the first lines hold one (outside quotes), else ' ' (runs of blanks).
char guessTableDelimiter(std::string_view text);

// Delimited text by the rules of CSV (a quoted field may hold the separator,
// a doubled quote and line breaks; blanks around a field are dropped). CR LF,
// LF and a lone CR all end a line. With the blank separator, empty fields
// (runs of blanks) are dropped. Empty lines give no row. The control is told
// the share done (of 100) between pieces of the text, and asked there
// whether to stop. A line of more than kMaxTableRowCells fields stops it
// too: the Chinese reason is returned, empty otherwise.
std::string readDelimitedRows(std::string_view text, char delimiter, const TableRowSink& sink,
                              const TaskControl& control = {});

// A table of draws has a few columns; a line of far more is no such table.
inline constexpr size_t kMaxTableRowCells = 1000;

// True when the text is an HTML document or fragment holding a table (read
// with readHtmlTables, history/html_table.h).
bool looksLikeHtmlTable(std::string_view text);

// The text with every control character (NUL, CR, tab, ...) written as
// "\xNN", so that a line echoed into a message shows what it holds and cannot
// move the cursor or cut the message short.
std::string escapeControlCharacters(std::string_view text);

}  // namespace tolvane
