#include "history/draw_table_reader.h"

#include <algorithm>
#include <charconv>

#include "files/utf8_text.h"
#include "history/table_text.h"

namespace tolvane {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Lower-case ASCII without blanks, '_' and '-': "Draw_Result" and "draw result" alike.
std::string normalizedName(std::string_view cell) {
  std::string out;
  for (char c : trimmed(cell)) {
    if (c == ' ' || c == '_' || c == '-' || c == '\t') continue;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    out.push_back(c);
  }
  return out;
}

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

bool oneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

enum class Role { None, Issue, Number, Hundreds, Tens, Ones };

Role roleOfName(std::string_view cell) {
  const std::string name = normalizedName(cell);
  if (name.empty()) return Role::None;
  // Test numbers (试机号) and dates are other columns that look alike.
  if (contains(name, "试机") || contains(name, "日期") || contains(name, "时间")) return Role::None;
  if (oneOf(name, {"期号", "期数", "期次", "开奖期号", "开奖期数", "期", "issue", "issueno", "term",
                   "period", "periodno", "expect", "qihao", "qh", "drawno", "drawissue",
                   "lotteryissue"}) ||
      contains(name, "期号") || contains(name, "期数"))
    return Role::Issue;
  if (oneOf(name, {"百位", "百", "hundreds", "hundred", "bai", "digit1"})) return Role::Hundreds;
  if (oneOf(name, {"十位", "十", "tens", "ten", "shi", "digit2"})) return Role::Tens;
  if (oneOf(name, {"个位", "个", "ones", "one", "units", "unit", "ge", "digit3"}))
    return Role::Ones;
  if (oneOf(name, {"号码", "开奖号码", "中奖号码", "开奖结果", "开奖号", "number", "numbers",
                   "drawresult", "result", "results", "opencode", "kjhm", "haoma", "code",
                   "winningnumber", "winningnumbers", "drawnumber", "drawnumbers", "drawcode"}) ||
      contains(name, "号码") || contains(name, "开奖结果"))
    return Role::Number;
  return Role::None;
}

const std::string& cellAt(const std::vector<std::string>& cells, int column) {
  static const std::string kEmpty;
  return column >= 0 && static_cast<size_t>(column) < cells.size() ? cells[column] : kEmpty;
}

std::optional<char> oneDigitCell(std::string_view cell) {
  cell = trimmed(cell);
  if (cell.size() == 1 && isDigit(cell[0])) return cell[0];
  return std::nullopt;
}

// The row as one line "ISSUE NUMBER": the issue's seven digits, blanks or
// one comma, then the number.
std::optional<ImportedDraw> readLooseLine(std::string_view line) {
  line = trimmed(line);
  if (line.size() < 9 || !std::all_of(line.begin(), line.begin() + 7, isDigit)) return std::nullopt;
  const auto issue = parseIssueCell(line.substr(0, 7));
  std::string_view rest = line.substr(7);
  size_t separators = 0;
  bool comma = false;
  while (separators < rest.size() && (rest[separators] == ' ' || rest[separators] == '\t' ||
                                      (rest[separators] == ',' && !comma))) {
    comma = comma || rest[separators] == ',';
    ++separators;
  }
  if (!issue || separators == 0) return std::nullopt;
  const auto number = parseNumberCell(rest.substr(separators));
  if (!number) return std::nullopt;
  return ImportedDraw{*issue, *number, 0};
}

std::string joined(const std::vector<std::string>& cells) {
  std::string line;
  for (const std::string& cell : cells) {
    if (!line.empty()) line.push_back(' ');
    line += cell;
  }
  return line;
}

bool isDrawLike(const std::vector<std::string>& cells) {
  return std::any_of(cells.begin(), cells.end(),
                     [](const std::string& cell) { return parseIssueCell(cell).has_value(); }) ||
         readLooseLine(joined(cells)).has_value();
}

// A row that starts with four digits or more was meant as a draw; a title
// such as "3D开奖结果" was not.
bool startsLikeAnIssue(const std::vector<std::string>& cells) {
  for (const std::string& cell : cells) {
    const std::string_view text = trimmed(cell);
    if (text.empty()) continue;
    return text.size() >= 4 && std::all_of(text.begin(), text.begin() + 4, isDigit);
  }
  return false;
}

std::string shownLine(std::string_view line) {
  constexpr size_t kShown = 40;
  const std::string cut =
      characterCount(line) <= kShown ? std::string(line) : firstCharacters(line, kShown) + "…";
  return escapeControlCharacters(cut);
}

}  // namespace

std::string ImportedDraw::issueText() const { return std::to_string(issue); }

std::optional<uint32_t> parseIssueCell(std::string_view cell) {
  cell = trimmed(cell);
  if (cell.size() > 7 && cell.substr(7) == "期") cell = cell.substr(0, 7);
  if (cell.size() != 7 || !std::all_of(cell.begin(), cell.end(), isDigit)) return std::nullopt;
  uint32_t issue = 0;
  std::from_chars(cell.data(), cell.data() + cell.size(), issue);
  if (issue % 1000 == 0 || issue < 1000000) return std::nullopt;
  return issue;
}

std::optional<std::array<char, 3>> parseNumberCell(std::string_view cell) {
  cell = trimmed(cell);
  std::array<size_t, 3> at{};
  size_t digits = 0;
  for (size_t i = 0; i < cell.size(); ++i) {
    if (isDigit(cell[i])) {
      if (digits == 3) return std::nullopt;
      at[digits++] = i;
      continue;
    }
    const char c = cell[i];
    if (!(c == ' ' || c == ',' || c == '-' || c == '|' || c == '[' || c == ']' || c == '(' ||
          c == ')' || c == '\'' || c == '"' || c == '\t' || c == '/'))
      return std::nullopt;
  }
  if (digits != 3) return std::nullopt;
  const std::array<char, 3> number{cell[at[0]], cell[at[1]], cell[at[2]]};
  if (at[1] == at[0] + 1 && at[2] == at[1] + 1) return number;
  // Each digit on its own, the two separators alike.
  if (at[1] == at[0] + 1 || at[2] == at[1] + 1) return std::nullopt;
  if (cell.substr(at[0] + 1, at[1] - at[0] - 1) != cell.substr(at[1] + 1, at[2] - at[1] - 1))
    return std::nullopt;
  return number;
}

void DrawTableReader::addRow(const std::vector<std::string>& cells, size_t line) {
  if (decided_) {
    read(cells, line);
    return;
  }
  if (pending_.empty() && !isDrawLike(cells)) {
    if (startsLikeAnIssue(cells)) {
      countUnreadable(cells, line);
      return;
    }
    constexpr size_t kHeaderRowsKept = 4;
    if (headerRows_.size() == kHeaderRowsKept) headerRows_.erase(headerRows_.begin());
    headerRows_.push_back({cells, line});
    return;
  }
  pending_.push_back({cells, line});
  constexpr size_t kRowsForGuessing = 64;
  if (pending_.size() == kRowsForGuessing) decide();
}

DrawTable DrawTableReader::finish() {
  if (!decided_) decide();
  return std::move(table_);
}

void DrawTableReader::decide() {
  decided_ = true;
  Columns header;
  header.fromHeader = true;
  // The row nearest the data is the header; rows above it (a title, the
  // upper row of a two-row header) only fill in what it lacks.
  for (auto row = headerRows_.rbegin(); row != headerRows_.rend(); ++row) {
    for (size_t column = 0; column < row->cells.size(); ++column) {
      const int index = static_cast<int>(column);
      switch (roleOfName(row->cells[column])) {
        case Role::Issue:
          if (header.issue < 0) header.issue = index;
          break;
        case Role::Number:
          if (header.number < 0) header.number = index;
          break;
        case Role::Hundreds:
          if (header.digits[0] < 0) header.digits[0] = index;
          break;
        case Role::Tens:
          if (header.digits[1] < 0) header.digits[1] = index;
          break;
        case Role::Ones:
          if (header.digits[2] < 0) header.digits[2] = index;
          break;
        case Role::None:
          break;
      }
    }
  }

  Columns guess;
  size_t width = 0;
  for (const Row& row : pending_) width = std::max(width, row.cells.size());
  const auto share = [this](auto&& test) {
    size_t hits = 0;
    for (const Row& row : pending_) hits += test(row.cells) ? 1 : 0;
    return hits * 2 > pending_.size();
  };
  for (size_t column = 0; column < width && guess.issue < 0; ++column)
    if (share([column](const auto& cells) {
          return column < cells.size() && parseIssueCell(cells[column]).has_value();
        }))
      guess.issue = static_cast<int>(column);
  for (size_t column = 0; column < width && guess.number < 0; ++column)
    if (static_cast<int>(column) != guess.issue && share([column](const auto& cells) {
          return column < cells.size() && parseNumberCell(cells[column]).has_value();
        }))
      guess.number = static_cast<int>(column);
  for (size_t column = 0; guess.number < 0 && column + 3 <= width; ++column) {
    const auto digitsAt = [column](const auto& cells) {
      return column + 2 < cells.size() && oneDigitCell(cells[column]) &&
             oneDigitCell(cells[column + 1]) && oneDigitCell(cells[column + 2]);
    };
    if (static_cast<int>(column) + 2 < guess.issue || static_cast<int>(column) > guess.issue) {
      if (share(digitsAt)) {
        guess.digits = {static_cast<int>(column), static_cast<int>(column) + 1,
                        static_cast<int>(column) + 2};
        break;
      }
    }
  }

  const auto score = [this](const Columns& columns) {
    size_t read = 0;
    for (const Row& row : pending_) read += readWith(columns, row.cells) ? 1 : 0;
    return read;
  };
  const bool headerUsable = header.issue >= 0 && (header.number >= 0 || header.digits[0] >= 0);
  columns_ = headerUsable && score(header) >= score(guess) ? header : guess;
  table_.columns = describe(columns_);
  for (const Row& row : pending_) read(row.cells, row.line);
  pending_.clear();
  pending_.shrink_to_fit();
}

std::optional<ImportedDraw> DrawTableReader::readWith(const Columns& columns,
                                                      const std::vector<std::string>& cells) const {
  const auto issue = parseIssueCell(cellAt(cells, columns.issue));
  if (!issue) return std::nullopt;
  if (columns.digits[0] >= 0 && columns.digits[1] >= 0 && columns.digits[2] >= 0) {
    const auto h = oneDigitCell(cellAt(cells, columns.digits[0]));
    const auto t = oneDigitCell(cellAt(cells, columns.digits[1]));
    const auto o = oneDigitCell(cellAt(cells, columns.digits[2]));
    if (h && t && o) return ImportedDraw{*issue, {*h, *t, *o}, 0};
  }
  if (const auto number = parseNumberCell(cellAt(cells, columns.number)))
    return ImportedDraw{*issue, *number, 0};
  return std::nullopt;
}

void DrawTableReader::read(const std::vector<std::string>& cells, size_t line) {
  std::optional<ImportedDraw> draw = readWith(columns_, cells);
  if (!draw) draw = readLooseLine(joined(cells));
  if (draw) {
    draw->line = static_cast<uint32_t>(line);
    table_.draws.push_back(*draw);
    return;
  }
  countUnreadable(cells, line);
}

void DrawTableReader::countUnreadable(const std::vector<std::string>& cells, size_t line) {
  ++table_.unreadable;
  if (table_.unreadableLines.size() < kUnreadableLinesKept)
    table_.unreadableLines.push_back("第" + std::to_string(line) + "行无法识别：“" +
                                     shownLine(joined(cells)) + "”");
}

std::string DrawTableReader::describe(const Columns& columns) const {
  const auto name = [this, &columns](int column) {
    if (columns.fromHeader)
      for (auto row = headerRows_.rbegin(); row != headerRows_.rend(); ++row)
        if (static_cast<size_t>(column) < row->cells.size() &&
            roleOfName(row->cells[column]) != Role::None)
          return "“" + shownLine(row->cells[column]) + "”列";
    return "第" + std::to_string(column + 1) + "列";
  };
  if (columns.issue < 0) return "未找到期号列，按“期号 号码”逐行读取";
  std::string text = "期号取自" + name(columns.issue) + "，号码取自";
  const bool digits = columns.digits[0] >= 0 && columns.digits[1] >= 0 && columns.digits[2] >= 0;
  if (digits)
    text +=
        name(columns.digits[0]) + "、" + name(columns.digits[1]) + "、" + name(columns.digits[2]);
  if (digits && columns.number >= 0) text += "（空时取自" + name(columns.number) + "）";
  if (!digits && columns.number >= 0) text += name(columns.number);
  if (!digits && columns.number < 0) text += "每行期号之后的三个数字";
  return text + "，其余列未用";
}

}  // namespace tolvane
