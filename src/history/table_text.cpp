/*
 * Turns bytes of unknown encoding into UTF-8 and cuts delimited text into rows of cells. Decoding
 * has to come first, because guessing the separator and reading the rows both look for ASCII
 * characters in the text. While reading, CsvRows carries the state that libcsv's two callbacks
 * share across the pieces of text, and each finished row goes straight to the sink instead of into
 * a list. The HTML test and the escaping keep no state.
 */
#include "history/table_text.h"

#include <csv.h>

#include <algorithm>
#include <array>
#include <charconv>

#include "files/gbk_text.h"
#include "files/utf8_text.h"

namespace tolvane {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

std::string utf16ToUtf8(std::string_view bytes, bool littleEndian) {
  std::string out;
  // Two bytes of UTF-16 become at most three of UTF-8, so only an odd last byte can outgrow this.
  out.reserve(bytes.size() * 3 / 2);
  const auto unit = [&](size_t at) -> char32_t {
    const auto lo = static_cast<unsigned char>(bytes[at + (littleEndian ? 0 : 1)]);
    const auto hi = static_cast<unsigned char>(bytes[at + (littleEndian ? 1 : 0)]);
    return static_cast<char32_t>(hi << 8 | lo);
  };
  size_t at = 0;
  for (; at + 1 < bytes.size(); at += 2) {
    const char32_t code = unit(at);
    if (code >= 0xD800 && code <= 0xDBFF && at + 3 < bytes.size()) {
      const char32_t low = unit(at + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step below skips the
        // low half, which the loop would otherwise read as unpaired.
        appendUtf8(out, 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00));
        at += 2;
        continue;
      }
    }
    appendUtf8(out, code >= 0xD800 && code <= 0xDFFF ? kReplacement : code);
  }
  if (at < bytes.size()) appendUtf8(out, kReplacement);  // an odd byte at the end
  return out;
}

// libcsv's callbacks gather a row's fields; CR LF reports two line ends,
// the LF of which ends no row.
struct CsvRows {
  const TableRowSink* sink;
  bool dropEmptyFields;
  std::vector<std::string> cells;
  size_t line = 1;
  bool fieldSinceLineEnd = false;
  int lastEnd = -1;
  size_t tooWideLine = 0;  // the first line with too many fields

  static void field(void* data, size_t size, void* self) {
    auto& rows = *static_cast<CsvRows*>(self);
    // Set even for a field about to be dropped: with the blank separator, the LF in "a\r \n" ends
    // a line of its own.
    rows.fieldSinceLineEnd = true;
    if (rows.dropEmptyFields && size == 0) return;
    // A line of millions of fields is no table of draws: the first past the
    // bound stops the reading, and no more are kept meanwhile.
    if (rows.cells.size() >= kMaxTableRowCells) {
      if (rows.tooWideLine == 0) rows.tooWideLine = rows.line;
      return;
    }
    rows.cells.emplace_back(static_cast<const char*>(data), data ? size : 0);
  }

  static void rowEnd(int terminator, void* self) {
    auto& rows = *static_cast<CsvRows*>(self);
    // In "\r\n\n" the first LF belongs to the CR and is skipped; the second follows an LF, so it
    // counts as an empty line.
    const bool lfOfCrLf = terminator == '\n' && rows.lastEnd == '\r' && !rows.fieldSinceLineEnd;
    rows.lastEnd = terminator;
    rows.fieldSinceLineEnd = false;
    if (lfOfCrLf || rows.tooWideLine != 0) return;
    // True for no cells at all as well, so blank lines and lines like ",," give no row but still
    // advance the line number.
    const bool empty = std::all_of(rows.cells.begin(), rows.cells.end(),
                                   [](const std::string& cell) { return cell.empty(); });
    if (!empty) (*rows.sink)(rows.cells, rows.line);
    // The vector is reused for the next row, so a sink must copy what it wants to keep.
    rows.cells.clear();
    ++rows.line;
  }
};

int spaceOnly(unsigned char c) { return c == ' ' ? 1 : 0; }
int noSpace(unsigned char) { return 0; }

std::string lowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

std::string decodeTableBytes(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return validUtf8(bytes.substr(3));
  if (bytes.substr(0, 2) == "\xFF\xFE") return utf16ToUtf8(bytes.substr(2), true);
  if (bytes.substr(0, 2) == "\xFE\xFF") return utf16ToUtf8(bytes.substr(2), false);
  // Tried before GBK because the UTF-8 bytes of Chinese text can often be read as GBK pairs too,
  // giving wrong characters.
  if (isValidUtf8(bytes)) return std::string(bytes);
  return gbkToUtf8(bytes);
}

std::string decodeOwnedTableBytes(std::string bytes) {
  const bool bom = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
  // UTF-16 with its mark ends up here too, since 0xFF and 0xFE never occur in UTF-8.
  if (!isValidUtf8(std::string_view(bytes).substr(bom ? 3 : 0))) return decodeTableBytes(bytes);
  if (bom) bytes.erase(0, 3);
  return bytes;
}

char guessTableDelimiter(std::string_view text) {
  constexpr std::array<char, 3> kCandidates = {'\t', ';', ','};
  std::array<size_t, 3> linesWith{};
  size_t lines = 0;
  size_t start = 0;
  while (start < text.size() && lines < 50) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Also skips the empty piece between CR and LF, which would otherwise count as a line without
    // a separator.
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    ++lines;
    bool quoted = false;
    std::array<bool, 3> seen{};
    for (const char c : line) {
      // A doubled quote flips this twice, leaving the state as it was.
      if (c == '"') quoted = !quoted;
      if (quoted) continue;
      for (size_t i = 0; i < kCandidates.size(); ++i) seen[i] = seen[i] || c == kCandidates[i];
    }
    for (size_t i = 0; i < kCandidates.size(); ++i) linesWith[i] += seen[i] ? 1 : 0;
  }
  size_t best = 0;
  // A tie keeps the earlier candidate: if every line looks like "1,5;2,5", the semicolon wins over
  // the comma.
  for (size_t i = 1; i < kCandidates.size(); ++i)
    if (linesWith[i] > linesWith[best]) best = i;
  // Half the lines are enough: 5 of 10 with a comma choose the comma, 4 of 10 fall back to blanks.
  if (lines > 0 && linesWith[best] * 2 >= lines) return kCandidates[best];
  return ' ';
}

// Rows reach the sink as they are read, so some may have been given before a failure or a cancel.
// A cancel returns an empty text just as success does; only the control tells them apart.
std::string readDelimitedRows(std::string_view text, char delimiter, const TableRowSink& sink,
                              const TaskControl& control) {
  csv_parser parser;
  // CSV_REPALL_NL reports the ends of blank lines too, which the line count depends on.
  if (csv_init(&parser, CSV_REPALL_NL) != 0) return {};
  csv_set_delim(&parser, static_cast<unsigned char>(delimiter));
  // Blanks around fields are dropped, except the separator itself.
  if (delimiter == ' ') csv_set_space_func(&parser, noSpace);
  if (delimiter == '\t') csv_set_space_func(&parser, spaceOnly);
  CsvRows rows{&sink, delimiter == ' ', {}, 1, false, -1, 0};
  const auto tooWide = [&rows] {
    return "第" + std::to_string(rows.tooWideLine) + "行超过 " + std::to_string(kMaxTableRowCells) +
           " 个字段，不像开奖数据表，未导入。";
  };
  constexpr size_t kPiece = 256 * 1024;
  for (size_t at = 0; at < text.size(); at += kPiece) {
    const size_t size = std::min(kPiece, text.size() - at);
    if (csv_parse(&parser, text.data() + at, size, CsvRows::field, CsvRows::rowEnd, &rows) != size)
      break;  // out of memory: what was read is kept
    if (rows.tooWideLine != 0) {
      csv_free(&parser);
      return tooWide();
    }
    control.report(static_cast<int>((at + size) * 100 / text.size()), 100);
    if (control.isCancelled()) {
      csv_free(&parser);
      return {};
    }
  }
  // Hands over a last line that has no line end. Its final field may be the one past the bound, so
  // the width is checked again below.
  csv_fini(&parser, CsvRows::field, CsvRows::rowEnd, &rows);
  csv_free(&parser);
  return rows.tooWideLine != 0 ? tooWide() : std::string();
}

bool looksLikeHtmlTable(std::string_view text) {
  const std::string head = lowerAscii(text.substr(0, 64 * 1024));
  return head.find("<table") != std::string::npos || head.find("<tr") != std::string::npos;
}

std::string escapeControlCharacters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Where char is signed, the bytes of Chinese text would be negative and pass for control
    // characters without this cast.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      constexpr char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0xF]);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace tolvane
