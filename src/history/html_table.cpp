/*
 * Turns HTML text into table rows with a single forward scan. The main loop splits the page into
 * text, entities, comments and tags, and drives a TableReader, which keeps a stack of open tables
 * and calls the sink each time a row with cells ends. Missing end tags are tolerated, because
 * starting a cell or row closes the one before it and the end of the text closes whatever is left.
 * A row that is too wide sets a failure, which ends the loop.
 */
#include "history/html_table.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "files/utf8_text.h"

namespace tolvane {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
// Longest entity looked for ("&thinsp;", "&#x10FFFF;"): a '&' never makes
// the reader look further than this.
constexpr size_t kLongestEntity = 12;
// How often (in bytes of the page) the reader asks whether to stop.
constexpr size_t kAskEvery = 256 * 1024;

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// Only `text` is lowered, so `lowerName` must be given in lower case.
bool equalsLower(std::string_view text, std::string_view lowerName) {
  if (text.size() != lowerName.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (lower(text[i]) != lowerName[i]) return false;
  return true;
}

bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The entity at text[at] ('&') decoded into `out`; returns the bytes it took.
size_t decodeEntity(std::string_view text, size_t at, std::string& out) {
  const std::string_view ahead = text.substr(at + 1, kLongestEntity);
  const size_t end = ahead.find(';');
  // No ';' within reach, or "&;": the '&' is kept as plain text and only one byte is taken, so the
  // characters after it are read as ordinary text.
  if (end == std::string_view::npos || end == 0) {
    out.push_back('&');
    return 1;
  }
  const std::string_view name = ahead.substr(0, end);
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kNamed = {
      {{"nbsp", " "},
       {"amp", "&"},
       {"lt", "<"},
       {"gt", ">"},
       {"quot", "\""},
       {"apos", "'"},
       {"ensp", " "},
       {"emsp", " "},
       {"thinsp", " "}}};
  for (const auto& [entity, replacement] : kNamed) {
    if (name == entity) {
      out += replacement;
      // `end` counts the name alone; the 2 adds the '&' and the ';'. For "&amp;" it is 3, and 5
      // bytes are taken.
      return end + 2;
    }
  }
  if (name.size() > 1 && name[0] == '#') {
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    uint32_t code = 0;
    const auto [ptr, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
    // The whole name must be digits that fit 32 bits; "&#12a;" stays as written. A number that
    // parses but is no character, such as 0 or a surrogate, becomes U+FFFD.
    if (error == std::errc() && ptr == digits.data() + digits.size() && !digits.empty()) {
      const bool valid = code != 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
      appendUtf8(out, valid ? static_cast<char32_t>(code) : kReplacement);
      return end + 2;
    }
  }
  out.push_back('&');
  return 1;
}

std::string collapsedBlanks(std::string_view text) {
  std::string out;
  bool blank = false;
  for (const char c : text) {
    if (isBlank(c)) {
      // A blank is only remembered here and written before the next other character, so blanks at
      // either end vanish: "  a \n b " becomes "a b".
      blank = !out.empty();
      continue;
    }
    if (blank) out.push_back(' ');
    blank = false;
    out.push_back(c);
  }
  return out;
}

// A tag read from '<': its name (lower case), whether it ends an element,
// its colspan, and where the text goes on after it.
struct Tag {
  std::string name;
  bool ending = false;
  size_t colspan = 1;
  size_t next = 0;
};

size_t colspanValue(std::string_view value) {
  size_t span = 1;
  const size_t start = value.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return 1;
  // from_chars leaves `span` at 1 when there is no number or it overflows, and stops at the first
  // other character, so "3px" gives 3. The clamp raises 0 to 1, which endCell relies on when it
  // subtracts 1.
  std::from_chars(value.data() + start, value.data() + value.size(), span);
  return std::clamp<size_t>(span, 1, kMaxHtmlColspan);
}

// Reads the tag starting at html[at] ('<' followed by a letter or '/'), with
// its attributes, quoted values being able to hold '>'. Nothing when the
// text ends inside it.
bool readTag(std::string_view html, size_t at, Tag& tag) {
  size_t i = at + 1;
  tag.ending = html[i] == '/';
  if (tag.ending) ++i;
  const size_t nameStart = i;
  while (i < html.size() && !isBlank(html[i]) && html[i] != '/' && html[i] != '>') ++i;
  // The name is cut at 16 bytes, more than any name compared with here has, so a cut name cannot
  // match one by mistake.
  tag.name.assign(html.substr(nameStart, std::min<size_t>(i - nameStart, 16)));
  for (char& c : tag.name) c = lower(c);
  tag.colspan = 1;
  while (i < html.size()) {
    const char c = html[i];
    if (c == '>') {
      tag.next = i + 1;
      return true;
    }
    if (isBlank(c) || c == '/') {
      ++i;
      continue;
    }
    const size_t attributeStart = i;
    while (i < html.size() && !isBlank(html[i]) && html[i] != '=' && html[i] != '>' &&
           html[i] != '/')
      ++i;
    const std::string_view attribute = html.substr(attributeStart, i - attributeStart);
    while (i < html.size() && isBlank(html[i])) ++i;
    // An attribute without a value; the outer loop goes on from the character that ended it.
    if (i >= html.size() || html[i] != '=') continue;
    ++i;
    while (i < html.size() && isBlank(html[i])) ++i;
    if (i >= html.size()) break;
    std::string_view value;
    if (html[i] == '"' || html[i] == '\'') {
      const size_t close = html.find(html[i], i + 1);
      // An unclosed quote runs to the end of the text, so the tag has no end either.
      if (close == std::string_view::npos) break;
      value = html.substr(i + 1, close - i - 1);
      i = close + 1;
    } else {
      const size_t valueStart = i;
      while (i < html.size() && !isBlank(html[i]) && html[i] != '>') ++i;
      value = html.substr(valueStart, i - valueStart);
    }
    if (!tag.ending && equalsLower(attribute, "colspan")) tag.colspan = colspanValue(value);
  }
  return false;
}

// Where the raw text of a script, style or the like ends: at its end tag,
// found without copying or lowering the rest of the page.
size_t rawTextEnd(std::string_view html, size_t from, std::string_view name) {
  for (size_t at = html.find("</", from); at != std::string_view::npos;
       at = html.find("</", at + 2)) {
    const std::string_view candidate = html.substr(at + 2, name.size());
    const size_t after = at + 2 + name.size();
    // A letter after the name means a longer name, so "</scripts" does not end a script. The
    // position returned is that of the '<', and the main loop then reads the end tag like any
    // other.
    if (equalsLower(candidate, name) && (after >= html.size() || !isLetter(html[after]))) return at;
  }
  return html.size();
}

// The open tables, innermost last, each with its row being read.
struct OpenTable {
  size_t index = 0;
  size_t rows = 0;
  std::vector<std::string> cells;
  std::string cell;
  bool inCell = false;
  size_t span = 1;
};

class TableReader {
 public:
  explicit TableReader(const HtmlRowSink& sink) : sink_(sink) {}

  const std::string& failure() const { return failure_; }

  // The index is given out at the start, so an outer table has a lower index than one nested in
  // it, although the nested rows reach the sink first. The outer cell stays open beneath and takes
  // up text again once the inner table ends.
  void startTable() { open_.push_back({tables_++, 0, {}, {}, false, 1}); }
  void endTable() {
    if (open_.empty()) return;
    endRow();
    open_.pop_back();
  }
  void endRow() {
    if (open_.empty()) return;
    endCell();
    OpenTable& table = open_.back();
    // Only rows with cells are counted and reported, so the two calls made for "</tr><tr>" give a
    // single row.
    if (!table.cells.empty()) sink_(table.index, table.cells, ++table.rows);
    table.cells.clear();
  }
  void startCell(size_t span) {
    // A cell outside any table opens one, which lets a copied fragment without its <table> tag be
    // read.
    if (open_.empty()) startTable();
    endCell();
    open_.back().inCell = true;
    open_.back().span = span;
  }
  void endCell() {
    if (open_.empty() || !open_.back().inCell) return;
    OpenTable& table = open_.back();
    table.inCell = false;
    // Checked before the cells are added: 999 cells and a colspan of 2 would make 1001 and fail,
    // while exactly 1000 still pass.
    if (table.cells.size() + table.span > kMaxHtmlRowCells) {
      if (failure_.empty())
        failure_ = "网页表格的第" + std::to_string(table.rows + 1) + "行超过 " +
                   std::to_string(kMaxHtmlRowCells) + " 个单元格，不像开奖数据表，未导入。";
      table.cell.clear();
      return;
    }
    // text() cuts at a byte count, possibly in the middle of a UTF-8 character, so the cell goes
    // through validUtf8 only once it is complete.
    table.cells.push_back(validUtf8(collapsedBlanks(table.cell)));
    // A span of 3 leaves the text followed by two empty cells, which keeps later cells in their
    // columns.
    table.cells.resize(table.cells.size() + table.span - 1);
    table.cell.clear();
  }
  bool inCell() const { return !open_.empty() && open_.back().inCell; }
  // Text of the cell being read, up to the cell's bound.
  void text(std::string_view piece) {
    if (!inCell()) return;
    std::string& cell = open_.back().cell;
    if (cell.size() < kMaxHtmlCellBytes)
      cell.append(piece.substr(0, kMaxHtmlCellBytes - cell.size()));
  }
  void finish() {
    while (!open_.empty()) endTable();
  }

 private:
  const HtmlRowSink& sink_;
  std::vector<OpenTable> open_;
  size_t tables_ = 0;
  std::string failure_;
};

// These tags separate text for the eye, so they add a blank: "12<br>34" reads as "12 34", while
// "1<b>2</b>" stays "12". Surplus blanks are collapsed when the cell ends.
bool endsCellText(std::string_view name) {
  return isOneOf(name, {"br", "p", "div", "span", "li", "img"});
}

bool isRawText(std::string_view name) {
  return isOneOf(name, {"script", "style", "textarea", "title", "xmp", "iframe", "noembed",
                        "noframes", "noscript", "template"});
}

}  // namespace

std::string readHtmlTables(std::string_view html, const HtmlRowSink& sink,
                           const TaskControl& control) {
  TableReader reader(sink);
  std::string entity;
  size_t nextAsk = kAskEvery;
  size_t at = 0;
  while (at < html.size() && reader.failure().empty()) {
    if (at >= nextAsk) {
      nextAsk = at + kAskEvery;
      control.report(static_cast<int>(at * 100 / html.size()), 100);
      // Stopping returns at once without finish(), so a row still open is not reported.
      if (control.isCancelled()) return {};
    }
    const size_t special = html.find_first_of("<&", at);
    const size_t textEnd = special == std::string_view::npos ? html.size() : special;
    reader.text(html.substr(at, textEnd - at));
    at = textEnd;
    if (at >= html.size()) break;
    if (html[at] == '&') {
      entity.clear();
      at += decodeEntity(html, at, entity);
      // The decoded text goes straight to the cell and is not scanned again, so "&lt;td&gt;" shows
      // as "<td>" and starts no cell.
      reader.text(entity);
      continue;
    }
    const std::string_view rest = html.substr(at);
    if (rest.substr(0, 4) == "<!--") {
      const size_t end = html.find("-->", at + 4);
      at = end == std::string_view::npos ? html.size() : end + 3;
      continue;
    }
    if (rest.size() > 1 && (rest[1] == '!' || rest[1] == '?')) {
      const size_t end = html.find('>', at);
      at = end == std::string_view::npos ? html.size() : end + 1;
      continue;
    }
    const bool tagStart =
        rest.size() > 1 &&
        (isLetter(rest[1]) || (rest[1] == '/' && rest.size() > 2 && isLetter(rest[2])));
    // A '<' with no tag name after it, as in "a < b", is text; taking one byte keeps the loop
    // moving.
    if (!tagStart) {
      reader.text("<");
      ++at;
      continue;
    }
    Tag tag;
    // The page ends inside this tag. Leaving the loop still leads to finish(), so the cells read
    // so far are delivered.
    if (!readTag(html, at, tag)) break;
    at = tag.next;
    const std::string_view name = tag.name;
    if (!tag.ending && isRawText(name)) {
      at = rawTextEnd(html, at, name);
      continue;
    }
    if (name == "table") {
      tag.ending ? reader.endTable() : reader.startTable();
    } else if (isOneOf(name, {"tr", "thead", "tbody", "tfoot"})) {
      // Start and end tags are treated alike, as either one ends the row before it; a new row
      // needs no opening, since its first cell begins it.
      reader.endRow();
    } else if (name == "td" || name == "th") {
      tag.ending ? reader.endCell() : reader.startCell(tag.colspan);
    } else if (endsCellText(name)) {
      reader.text(" ");
    }
  }
  if (!reader.failure().empty()) return reader.failure();
  reader.finish();
  // Asked again because closing the last cell in finish() can itself exceed the row limit.
  return reader.failure();
}

}  // namespace tolvane
