#include "history/workbook_table.h"

#include <archive.h>
#include <archive_entry.h>
#include <expat.h>
#include <freexl.h>

#include <charconv>
#include <cmath>
#include <map>
#include <memory>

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

// The shared strings of a workbook, kept in one text: an empty string costs
// four bytes, not a string object.
class SharedStrings {
 public:
  size_t size() const { return ends_.size(); }
  std::string operator[](size_t index) const {
    const size_t start = index == 0 ? 0 : ends_[index - 1];
    return text_.substr(start, ends_[index] - start);
  }
  // False when the strings would grow past what a sheet of draws needs.
  bool push_back(std::string_view text) {
    if (ends_.size() >= kMaxWorkbookSharedStrings ||
        text_.size() + text.size() > kMaxWorkbookSharedStringBytes)
      return false;
    text_ += text;
    ends_.push_back(static_cast<uint32_t>(text_.size()));
    return true;
  }

 private:
  std::string text_;
  std::vector<uint32_t> ends_;
};

// Expat's callbacks for both parts: the text of <t> inside <si> (shared
// strings), and the cells of each <row> (the sheet).
struct XmlState {
  XML_Parser parser = nullptr;
  std::string failure;  // set where the parser was stopped
  // shared strings
  SharedStrings strings;
  bool inItem = false;
  // sheet
  const TableRowSink* sink = nullptr;
  const SharedStrings* shared = nullptr;
  std::vector<std::string> cells;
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

void XMLCALL endElement(void* data, const XML_Char* name) {
  auto& state = *static_cast<XmlState*>(data);
  const std::string_view tag = localName(name);
  if (tag == "t" || tag == "v") {
    state.inText = false;
  } else if (tag == "si") {
    state.inItem = false;
    if (!state.strings.push_back(state.text))
      refuse(state, "共享文本超过 " + std::to_string(kMaxWorkbookSharedStrings) + " 条或 " +
                        std::to_string(kMaxWorkbookSharedStringBytes >> 20) +
                        " MB，不像开奖数据表。");
    state.text.clear();
  } else if (tag == "c" && state.sink) {
    std::string value = std::move(state.text);
    state.text.clear();
    if (state.type == "s") {
      size_t index = 0;
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), index);
      value = error == std::errc() && index < state.shared->size() ? (*state.shared)[index]
                                                                   : std::string();
    } else if (state.type.empty() || state.type == "n") {
      value = numberText(value);
    }
    // Cells past the first columns of draws are of no use; the cap keeps
    // a sheet with a cell in column XFD from taking memory.
    constexpr size_t kColumnsKept = 64;
    if (state.column < kColumnsKept) {
      if (state.cells.size() <= state.column) state.cells.resize(state.column + 1);
      state.cells[state.column] = std::move(value);
    }
  } else if (tag == "row" && state.sink) {
    if (!state.cells.empty()) {
      if (++state.rowsGiven > kMaxWorkbookRows) {
        refuse(state, "工作表超过 " + std::to_string(kMaxWorkbookRows) + " 行，不像开奖数据表。");
        return;
      }
      for (std::string& cell : state.cells) cell = validUtf8(cell);
      (*state.sink)(state.cells, state.rowNumber);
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

bool isSharedStrings(const ZipApi& api, archive_entry* entry) {
  const char* pathname = api.archive_entry_pathname(entry);
  return pathname && std::string_view(pathname) == "xl/sharedStrings.xml";
}

// Two passes over the zip: the shared strings and which sheet comes first,
// then that sheet's rows (Excel puts the sheets before the strings).
std::string readXlsx(std::string_view bytes, const TableRowSink& sink, const TaskControl& control) {
  const auto& loaded = zipLibrary();
  if (!loaded.api) return loaded.failure;
  const ZipApi& api = *loaded.api;
  std::string failure;
  XmlState strings;
  int firstSheet = 0;
  {
    const ZipReader reader = openZip(api, bytes, failure);
    if (!reader) return failure;
    archive_entry* entry = nullptr;
    while (api.archive_read_next_header(reader.get(), &entry) == ARCHIVE_OK) {
      const int sheet = entrySheet(api, entry);
      if (sheet != 0 && (firstSheet == 0 || sheet < firstSheet)) firstSheet = sheet;
      if (!isSharedStrings(api, entry) || strings.strings.size() > 0) continue;
      failure = parseEntry(api, reader.get(), strings, "共享文本已损坏。", control);
      if (!failure.empty() || control.isCancelled()) return failure;
    }
  }
  if (firstSheet == 0) return std::string(kUnreadable) + "其中没有工作表。";
  const ZipReader reader = openZip(api, bytes, failure);
  if (!reader) return failure;
  archive_entry* entry = nullptr;
  while (api.archive_read_next_header(reader.get(), &entry) == ARCHIVE_OK) {
    if (entrySheet(api, entry) != firstSheet) continue;
    XmlState sheet;
    sheet.sink = &sink;
    sheet.shared = &strings.strings;
    return parseEntry(api, reader.get(), sheet, "工作表已损坏。", control);
  }
  return std::string(kUnreadable) + "文件已损坏。";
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
