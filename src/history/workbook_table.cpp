#include "history/workbook_table.h"

#include <archive.h>
#include <archive_entry.h>
#include <expat.h>
#include <freexl.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "files/utf8_text.h"
#include "net/lazy_library.h"
#include "platform/utf8_path.h"
#include "runtime_libraries.h"

namespace tolvane {
namespace {

constexpr std::string_view kZipStart("PK\x03\x04", 4);
constexpr std::string_view kCompoundFileStart = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
const char* const kUnreadable = "无法读取这个 Excel 工作簿：";

struct ZipApi {
  TOLVANE_LIBRARY_FUNCTION(archive_read_new);
  TOLVANE_LIBRARY_FUNCTION(archive_read_support_format_zip);
  TOLVANE_LIBRARY_FUNCTION(archive_read_open_memory);
  TOLVANE_LIBRARY_FUNCTION(archive_read_next_header);
  TOLVANE_LIBRARY_FUNCTION(archive_read_data);
  TOLVANE_LIBRARY_FUNCTION(archive_read_free);
  TOLVANE_LIBRARY_FUNCTION(archive_entry_pathname);
};

const LoadedLibrary<ZipApi>& zipLibrary() {
  return loadLibraryOnce<ZipApi>(kArchiveLibrary, "读取 Excel 工作簿",
                                 [](LibrarySymbols& symbols, ZipApi& api) {
                                   TOLVANE_BIND(symbols, api, archive_read_new);
                                   TOLVANE_BIND(symbols, api, archive_read_support_format_zip);
                                   TOLVANE_BIND(symbols, api, archive_read_open_memory);
                                   TOLVANE_BIND(symbols, api, archive_read_next_header);
                                   TOLVANE_BIND(symbols, api, archive_read_data);
                                   TOLVANE_BIND(symbols, api, archive_read_free);
                                   TOLVANE_BIND(symbols, api, archive_entry_pathname);
                                 });
}

// The sheet's number in "xl/worksheets/sheetN.xml", else 0.
int sheetNumber(std::string_view name) {
  constexpr std::string_view kPrefix = "xl/worksheets/sheet";
  if (name.substr(0, kPrefix.size()) != kPrefix || name.size() < kPrefix.size() + 5 ||
      name.substr(name.size() - 4) != ".xml")
    return 0;
  const std::string_view digits = name.substr(kPrefix.size(), name.size() - kPrefix.size() - 4);
  int number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  return error == std::errc() && end == digits.data() + digits.size() ? number : 0;
}

// A zip opened from memory for one pass over its entries.
using ZipReader = std::unique_ptr<archive, int (*)(archive*)>;

ZipReader openZip(const ZipApi& api, std::string_view bytes, std::string& failure) {
  ZipReader reader(api.archive_read_new(), api.archive_read_free);
  if (!reader) {
    failure = std::string(kUnreadable) + "内存不足。";
    return reader;
  }
  api.archive_read_support_format_zip(reader.get());
  if (api.archive_read_open_memory(reader.get(), bytes.data(), bytes.size()) != ARCHIVE_OK) {
    failure = std::string(kUnreadable) + "不是有效的 .xlsx 文件。";
    reader.reset();
  }
  return reader;
}

// The shared strings the first sheet uses, kept in one text. A workbook
// can list far more strings than its sheet shows (millions of empty ones
// pack into a few kilobytes): the sheet is looked through first, and a
// string it never uses costs a bit, not a place in the text.
class SharedStrings {
 public:
  // The sheet uses string `index`. An index past the bound on their count
  // can never be read: it is not marked.
  void markUsed(size_t index) {
    if (index >= kMaxWorkbookSharedStrings) return;
    if (used_.empty()) used_.assign((kMaxWorkbookSharedStrings + 63) / 64, 0);
    used_[index / 64] |= uint64_t{1} << (index % 64);
  }
  // After the marks, before the strings are added.
  void countMarks() {
    usedBefore_.resize(used_.size());
    uint32_t count = 0;
    for (size_t word = 0; word < used_.size(); ++word) {
      usedBefore_[word] = count;
      count += static_cast<uint32_t>(std::popcount(used_[word]));
    }
    ends_.reserve(count);
  }
  // The next string of the part. False when there are more strings than a
  // sheet of draws needs, or the used ones hold more text.
  bool add(std::string_view text) {
    if (added_ >= kMaxWorkbookSharedStrings) return false;
    const size_t index = added_++;
    if (!isUsed(index)) return true;
    if (text_.size() + text.size() > kMaxWorkbookSharedStringBytes) return false;
    text_ += text;
    ends_.push_back(static_cast<uint32_t>(text_.size()));
    return true;
  }
  // A string the sheet uses; empty for one the part does not have.
  std::string operator[](size_t index) const {
    if (!isUsed(index)) return {};
    const size_t word = index / 64;
    const uint64_t below = (uint64_t{1} << (index % 64)) - 1;
    const size_t kept = usedBefore_[word] + static_cast<size_t>(std::popcount(used_[word] & below));
    if (kept >= ends_.size()) return {};
    const size_t start = kept == 0 ? 0 : ends_[kept - 1];
    return text_.substr(start, ends_[kept] - start);
  }

 private:
  bool isUsed(size_t index) const {
    return index / 64 < used_.size() && (used_[index / 64] >> (index % 64) & 1) != 0;
  }

  std::vector<uint64_t> used_;        // a bit for each string the sheet uses
  std::vector<uint32_t> usedBefore_;  // used strings before each word of used_
  size_t added_ = 0;
  std::string text_;
  std::vector<uint32_t> ends_;  // of each used string in text_
};

// What a pass over a part does with it.
enum class Pass {
  Strings,  // the shared strings: keeps those marked
  Marks,    // the sheet: marks the shared strings its cells use
  Rows,     // the sheet: gives its rows to the sink
};

// Expat's callbacks for both parts: the text of <t> inside <si> (shared
// strings), and the cells of each <row> (the sheet).
struct XmlState {
  XML_Parser parser = nullptr;
  std::string failure;  // set where the parser was stopped
  Pass pass = Pass::Strings;
  SharedStrings* strings = nullptr;
  // shared strings
  bool inItem = false;
  // sheet
  const TableRowSink* sink = nullptr;
  std::vector<std::string> cells;
  bool rowHasCells = false;
  size_t rowNumber = 0;
  size_t rowsGiven = 0;
  size_t column = 0;
  std::string type;
  // both
  bool inText = false;  // <t> or <v>
  std::string text;
  size_t cellCount = 0;
};

// Stops the parse with the reason the workbook is refused.
void refuse(XmlState& state, std::string reason) {
  if (state.failure.empty()) state.failure = std::string(kUnreadable) + reason;
  XML_StopParser(state.parser, XML_FALSE);
}

std::string_view attribute(const XML_Char** attributes, std::string_view name) {
  for (size_t i = 0; attributes[i] && attributes[i + 1]; i += 2)
    if (name == attributes[i]) return attributes[i + 1];
  return {};
}

// "C7" -> column 2 (0-based), "AA1" -> 26; the next column when missing.
size_t columnOf(std::string_view reference, size_t next) {
  size_t column = 0;
  size_t letters = 0;
  for (const char c : reference) {
    if (c < 'A' || c > 'Z') break;
    column = column * 26 + static_cast<size_t>(c - 'A' + 1);
    if (++letters > 3) return next;
  }
  return letters == 0 ? next : column - 1;
}

std::string_view localName(const XML_Char* name) {
  std::string_view full = name;
  const size_t colon = full.rfind(':');
  return colon == std::string_view::npos ? full : full.substr(colon + 1);
}

// A number cell's text: digits for a whole number, else the shortest form.
std::string numberText(std::string_view value) {
  double number = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  if (error != std::errc() || end != value.data() + value.size()) return std::string(value);
  if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 1e15)
    return std::to_string(static_cast<long long>(number));
  char text[32];
  const auto [last, ignored] = std::to_chars(text, text + sizeof text, number);
  return std::string(text, last);
}

void XMLCALL startElement(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto& state = *static_cast<XmlState*>(data);
  const std::string_view tag = localName(name);
  if (tag == "si") {
    state.inItem = true;
    state.text.clear();
  } else if (tag == "row") {
    state.cells.clear();
    state.rowHasCells = false;
    state.column = 0;
    size_t number = 0;
    const std::string_view r = attribute(attributes, "r");
    std::from_chars(r.data(), r.data() + r.size(), number);
    state.rowNumber = number ? number : state.rowNumber + 1;
  } else if (tag == "c") {
    state.column = columnOf(attribute(attributes, "r"), state.cells.size());
    state.type = std::string(attribute(attributes, "t"));
    state.text.clear();
  } else if (tag == "t" || tag == "v") {
    state.inText = true;
    if (!state.inItem) state.text.clear();
  }
}

// A cell of the sheet: marks the shared string it uses, or keeps its text
// for the row.
void endCell(XmlState& state) {
  std::string value = std::move(state.text);
  state.text.clear();
  // Cells past the first columns of draws are of no use; the cap keeps
  // a sheet with a cell in column XFD from taking memory.
  constexpr size_t kColumnsKept = 64;
  if (state.column >= kColumnsKept) return;
  state.rowHasCells = true;
  if (state.type == "s") {
    size_t index = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), index);
    const bool read = error == std::errc();
    if (state.pass == Pass::Marks) {
      if (read) state.strings->markUsed(index);
      return;
    }
    value = read ? (*state.strings)[index] : std::string();
  } else if (state.pass == Pass::Marks) {
    return;
  } else if (state.type.empty() || state.type == "n") {
    value = numberText(value);
  }
  if (state.cells.size() <= state.column) state.cells.resize(state.column + 1);
  state.cells[state.column] = std::move(value);
}

void XMLCALL endElement(void* data, const XML_Char* name) {
  auto& state = *static_cast<XmlState*>(data);
  const std::string_view tag = localName(name);
  if (tag == "t" || tag == "v") {
    state.inText = false;
  } else if (tag == "si" && state.pass == Pass::Strings) {
    state.inItem = false;
    if (!state.strings->add(state.text))
      refuse(state, "共享文本超过 " + std::to_string(kMaxWorkbookSharedStrings) + " 条或 " +
                        std::to_string(kMaxWorkbookSharedStringBytes >> 20) +
                        " MB，不像开奖数据表。");
    state.text.clear();
  } else if (tag == "c" && state.pass != Pass::Strings) {
    endCell(state);
  } else if (tag == "row" && state.pass != Pass::Strings) {
    if (state.rowHasCells) {
      // Counted in both passes over the sheet: one of too many rows is
      // refused before any string is kept for it.
      if (++state.rowsGiven > kMaxWorkbookRows) {
        refuse(state, "工作表超过 " + std::to_string(kMaxWorkbookRows) + " 行，不像开奖数据表。");
        return;
      }
      if (state.pass == Pass::Rows) {
        for (std::string& cell : state.cells) cell = validUtf8(cell);
        (*state.sink)(state.cells, state.rowNumber);
      }
    }
    state.cells.clear();
  }
}

void XMLCALL characters(void* data, const XML_Char* text, int length) {
  auto& state = *static_cast<XmlState*>(data);
  if (!state.inText || length <= 0) return;
  if (state.text.size() + static_cast<size_t>(length) > kMaxWorkbookCellBytes) {
    refuse(state, "有超过 " + std::to_string(kMaxWorkbookCellBytes >> 10) +
                      " KB 的单元格，不像开奖数据表。");
    return;
  }
  state.text.append(text, static_cast<size_t>(length));
}

// A document type can declare entities that expand a small part into
// gigabytes; Excel never writes one, so a part that has one is refused
// before anything of it is expanded.
void XMLCALL doctypeStart(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
  refuse(*static_cast<XmlState*>(data), "含有文档类型声明（DOCTYPE），不是 Excel 保存的工作簿。");
}

void XMLCALL entityDeclaration(void* data, const XML_Char*, int, const XML_Char*, int,
                               const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {
  refuse(*static_cast<XmlState*>(data), "含有实体声明，不是 Excel 保存的工作簿。");
}

using XmlParser = std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)>;

XmlParser makeParser(XmlState& state) {
  XmlParser parser(XML_ParserCreate("UTF-8"), XML_ParserFree);
  if (!parser) return parser;
  state.parser = parser.get();
  XML_SetUserData(parser.get(), &state);
  XML_SetElementHandler(parser.get(), startElement, endElement);
  XML_SetCharacterDataHandler(parser.get(), characters);
  XML_SetStartDoctypeDeclHandler(parser.get(), doctypeStart);
  XML_SetEntityDeclHandler(parser.get(), entityDeclaration);
  XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
  return parser;
}

// Streams the current zip entry through the parser, a piece at a time, so
// that no part is ever held unpacked. Returns the reason the part cannot be
// read, empty when it was read whole (or the work was cancelled).
std::string parseEntry(const ZipApi& api, archive* reader, XmlState& state,
                       std::string_view damaged, const TaskControl& control) {
  const XmlParser parser = makeParser(state);
  if (!parser) return std::string(kUnreadable) + "内存不足。";
  size_t unpacked = 0;
  char buffer[64 * 1024];
  for (;;) {
    if (control.isCancelled()) return {};
    const la_ssize_t got = api.archive_read_data(reader, buffer, sizeof buffer);
    if (got < 0) return std::string(kUnreadable) + "文件已损坏。";
    unpacked += static_cast<size_t>(got);
    if (unpacked > kMaxWorkbookPartBytes) return std::string(kUnreadable) + "工作表过大。";
    const bool last = got == 0;
    if (XML_Parse(parser.get(), buffer, static_cast<int>(got), last) != XML_STATUS_OK) {
      return state.failure.empty() ? std::string(kUnreadable) + std::string(damaged)
                                   : state.failure;
    }
    if (last) return {};
  }
}

int entrySheet(const ZipApi& api, archive_entry* entry) {
  const char* pathname = api.archive_entry_pathname(entry);
  return sheetNumber(pathname ? pathname : "");
}

constexpr std::string_view kSharedStringsName = "xl/sharedStrings.xml";

bool isSharedStrings(const ZipApi& api, archive_entry* entry) {
  const char* pathname = api.archive_entry_pathname(entry);
  return pathname && std::string_view(pathname) == kSharedStringsName;
}

// Parses the zip's entry of the given name (the first one of that name)
// with `state`. Returns the reason the part cannot be read, empty when it
// was read or cancelled.
std::string parsePart(const ZipApi& api, std::string_view bytes, std::string_view name,
                      XmlState& state, std::string_view damaged, const TaskControl& control) {
  std::string failure;
  const ZipReader reader = openZip(api, bytes, failure);
  if (!reader) return failure;
  archive_entry* entry = nullptr;
  while (api.archive_read_next_header(reader.get(), &entry) == ARCHIVE_OK) {
    const char* pathname = api.archive_entry_pathname(entry);
    if (pathname && std::string_view(pathname) == name)
      return parseEntry(api, reader.get(), state, damaged, control);
  }
  return std::string(kUnreadable) + "文件已损坏。";
}

// Passes over the zip: which sheet comes first and whether there are
// shared strings; the strings that sheet uses; the strings themselves
// (Excel puts them after the sheets); then that sheet's rows.
std::string readXlsx(std::string_view bytes, const TableRowSink& sink, const TaskControl& control) {
  const auto& loaded = zipLibrary();
  if (!loaded.api) return loaded.failure;
  const ZipApi& api = *loaded.api;
  std::string failure;
  int firstSheet = 0;
  std::string sheetName;
  bool hasStrings = false;
  {
    const ZipReader reader = openZip(api, bytes, failure);
    if (!reader) return failure;
    archive_entry* entry = nullptr;
    while (api.archive_read_next_header(reader.get(), &entry) == ARCHIVE_OK) {
      const int sheet = entrySheet(api, entry);
      if (sheet != 0 && (firstSheet == 0 || sheet < firstSheet)) {
        firstSheet = sheet;
        sheetName = api.archive_entry_pathname(entry);
      }
      hasStrings = hasStrings || isSharedStrings(api, entry);
    }
  }
  if (firstSheet == 0) return std::string(kUnreadable) + "其中没有工作表。";

  SharedStrings strings;
  if (hasStrings) {
    XmlState marks;
    marks.pass = Pass::Marks;
    marks.strings = &strings;
    failure = parsePart(api, bytes, sheetName, marks, "工作表已损坏。", control);
    if (!failure.empty() || control.isCancelled()) return failure;
    strings.countMarks();
    XmlState texts;
    texts.strings = &strings;
    failure = parsePart(api, bytes, kSharedStringsName, texts, "共享文本已损坏。", control);
    if (!failure.empty() || control.isCancelled()) return failure;
  }
  XmlState sheet;
  sheet.pass = Pass::Rows;
  sheet.strings = &strings;
  sheet.sink = &sink;
  return parsePart(api, bytes, sheetName, sheet, "工作表已损坏。", control);
}

std::string readXls(const std::filesystem::path& path, const TableRowSink& sink,
                    const TaskControl& control) {
  const void* handle = nullptr;
  if (path.empty() ||
      freexl_open(platform::narrowPathForCLibrary(path).c_str(), &handle) != FREEXL_OK) {
    if (handle) freexl_close(handle);
    return std::string(kUnreadable) + "不是有效的 .xls 文件。";
  }
  std::unique_ptr<const void, int (*)(const void*)> closer(handle, freexl_close);
  unsigned int rows = 0;
  unsigned short columns = 0;
  if (freexl_select_active_worksheet(handle, 0) != FREEXL_OK ||
      freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
    return std::string(kUnreadable) + "其中没有工作表。";
  constexpr unsigned short kColumnsKept = 64;
  columns = std::min(columns, kColumnsKept);
  std::vector<std::string> cells;
  if (rows > kMaxWorkbookRows)
    return std::string(kUnreadable) + "工作表超过 " + std::to_string(kMaxWorkbookRows) +
           " 行，不像开奖数据表。";
  for (unsigned int row = 0; row < rows; ++row) {
    if (row % 1024 == 0 && control.isCancelled()) return {};
    cells.assign(columns, std::string());
    bool any = false;
    for (unsigned short column = 0; column < columns; ++column) {
      FreeXL_CellValue value;
      if (freexl_get_cell_value(handle, row, column, &value) != FREEXL_OK) continue;
      switch (value.type) {
        case FREEXL_CELL_INT:
          cells[column] = std::to_string(value.value.int_value);
          break;
        case FREEXL_CELL_DOUBLE: {
          char text[32];
          const auto [end, error] =
              std::to_chars(text, text + sizeof text, value.value.double_value);
          cells[column] = numberText(std::string_view(text, static_cast<size_t>(end - text)));
          break;
        }
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
          cells[column] = validUtf8(value.value.text_value ? value.value.text_value : "");
          break;
        default:
          break;
      }
      any = any || !cells[column].empty();
    }
    if (any) sink(cells, row + 1);
  }
  return {};
}

}  // namespace

bool isWorkbook(std::string_view bytes) {
  return bytes.substr(0, kZipStart.size()) == kZipStart ||
         bytes.substr(0, kCompoundFileStart.size()) == kCompoundFileStart;
}

std::string readWorkbookRows(std::string_view bytes, const std::filesystem::path& path,
                             const TableRowSink& sink, const TaskControl& control) {
  if (bytes.substr(0, kZipStart.size()) == kZipStart) return readXlsx(bytes, sink, control);
  return readXls(path, sink, control);
}

}  // namespace tolvane
