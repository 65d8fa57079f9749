/*
 * Finds which columns of a table hold the issue and the number and turns its rows into draws. Rows
 * enter through addRow: those before the first draw-like row are kept as possible headers, and the
 * first data rows wait until decide() has picked candidate columns from header names and cell
 * contents. read() then takes a row by each candidate and tallies agreement with the known draws,
 * so that finish() can choose one candidate without seeing the text again. Rows must be added in
 * file order, and finish() called once at the end, since it moves the table out.
 */
#include "history/draw_table_reader.h"

#include <algorithm>
#include <charconv>

#include "base/ascii_text.h"
#include "files/utf8_text.h"
#include "history/draw_cells.h"
#include "history/table_text.h"

namespace tolvane {
namespace {

// Lower-case ASCII without blanks, '_' and '-': "Draw_Result" and "draw result" alike.
std::string normalizedName(std::string_view cell) {
  std::string out;
  for (char c : trimmedCell(cell)) {
    if (c == ' ' || c == '_' || c == '-' || c == '\t') continue;
    // Only A to Z are folded: the bytes of Chinese names pass unchanged and still match the UTF-8
    // literals in roleOfName.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    out.push_back(c);
  }
  return out;
}

bool oneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// What a header name says of its column. The last three serve tables that give the number one
// digit per column.
enum class Role { None, Issue, Number, Hundreds, Tens, Ones };

Role roleOfName(std::string_view cell) {
  const std::string name = normalizedName(cell);
  if (name.empty()) return Role::None;
  // Test numbers (试机号) and dates are other columns that look alike.
  if (contains(name, "试机") || contains(name, "日期") || contains(name, "时间")) return Role::None;
  // Short names such as "期" or "qh" must match whole, while longer titles match by the substrings
  // below. Issue is tested before Number, so a title holding both "期号" and "号码" is taken as the
  // issue.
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

// Gives an empty cell for column -1 (not found) and for rows shorter than the others, so callers
// need no range check. The reference is into `cells` and lasts no longer than they do.
const std::string& cellAt(const std::vector<std::string>& cells, int column) {
  static const std::string kEmpty;
  return column >= 0 && static_cast<size_t>(column) < cells.size() ? cells[column] : kEmpty;
}

// The row as one line "ISSUE NUMBER": the issue's seven digits, blanks or
// one comma, then the number.
std::optional<ImportedDraw> readLooseLine(std::string_view line) {
  line = trimmedCell(line);
  // Nine bytes are the least that can work: seven digits, one separator and something after it.
  if (line.size() < 9 || !std::all_of(line.begin(), line.begin() + 7, isDigit)) return std::nullopt;
  const auto issue = parseIssueCell(line.substr(0, 7));
  std::string_view rest = line.substr(7);
  size_t separators = 0;
  bool comma = false;
  // Blanks may repeat but a second comma ends the run and stays in the number's text, so an empty
  // cell between the two is not silently skipped.
  while (separators < rest.size() && (rest[separators] == ' ' || rest[separators] == '\t' ||
                                      (rest[separators] == ',' && !comma))) {
    comma = comma || rest[separators] == ',';
    ++separators;
  }
  // Without a separator, digits that merely run on, as in "2026006123", are not split into an
  // issue and a number.
  if (!issue || separators == 0) return std::nullopt;
  const auto number = parseNumberCell(rest.substr(separators));
  if (!number) return std::nullopt;
  // The line is left 0 here; read() sets it from the row it was given.
  return ImportedDraw{{*issue, *number}, 0};
}

std::string joined(const std::vector<std::string>& cells) {
  std::string line;
  for (const std::string& cell : cells) {
    if (!line.empty()) line.push_back(' ');
    line += cell;
  }
  return line;
}

// One issue cell is enough, even when no number can be read: such a row already belongs to the
// data, not to the header.
bool isDrawLike(const std::vector<std::string>& cells) {
  return std::any_of(cells.begin(), cells.end(),
                     [](const std::string& cell) { return parseIssueCell(cell).has_value(); }) ||
         readLooseLine(joined(cells)).has_value();
}

// A row that starts with four digits or more was meant as a draw; a title
// such as "3D开奖结果" was not.
bool startsLikeAnIssue(const std::vector<std::string>& cells) {
  for (const std::string& cell : cells) {
    const std::string_view text = trimmedCell(cell);
    if (text.empty()) continue;
    return text.size() >= 4 && std::all_of(text.begin(), text.begin() + 4, isDigit);
  }
  return false;
}

std::string shownLine(std::string_view line) {
  constexpr size_t kShown = 40;
  // Cut by characters rather than bytes, so a Chinese character is not split, and escaped only
  // afterwards, so the cut cannot fall inside an escape.
  const std::string cut =
      characterCount(line) <= kShown ? std::string(line) : firstCharacters(line, kShown) + "…";
  return escapeControlCharacters(cut);
}

}  // namespace

std::string PackedDraw::issueText() const { return std::to_string(issue); }

DrawRecord PackedDraw::record() const { return makeDrawRecord(issueText(), straightText()); }

void DrawTableReader::addRow(const std::vector<std::string>& cells, size_t line) {
  if (std::any_of(cells.begin(), cells.end(),
                  [](const std::string& cell) { return !trimmedCell(cell).empty(); })) {
    // Counted before it is known whether the row is a header, a draw or unreadable, so these
    // describe the whole table. Blank rows are left out.
    ++table_.rows;
    if (table_.firstRows.size() < kFirstRowsKept)
      table_.firstRows.push_back(shownLine(joined(cells)));
  }
  if (decided_) {
    read(cells, line);
    return;
  }
  // Holds only until the first draw-like row. Once pending_ has a row, later ones count as data
  // whatever they look like, so a title in mid-table cannot become a header.
  if (pending_.empty() && !isDrawLike(cells)) {
    if (startsLikeAnIssue(cells)) {
      countUnreadable(cells, line);
      return;
    }
    constexpr size_t kHeaderRowsKept = 4;
    // The oldest row goes, so the four nearest the data remain; decide() reads them from the
    // nearest upwards.
    if (headerRows_.size() == kHeaderRowsKept) headerRows_.erase(headerRows_.begin());
    headerRows_.push_back({cells, line});
    return;
  }
  pending_.push_back({cells, line});
  constexpr size_t kRowsForGuessing = 64;
  // Columns are decided on the first 64 data rows, and later rows are read at once instead of
  // being held. A shorter table is decided in finish().
  if (pending_.size() == kRowsForGuessing) decide();
}

// Looks in the header rows kept, not just the nearest. Having no role would not be enough to keep
// such a column out, because decide() also guesses from contents, and test numbers have three
// digits too.
bool DrawTableReader::isTestColumn(int column) const {
  for (const Row& row : headerRows_)
    if (column >= 0 && static_cast<size_t>(column) < row.cells.size() &&
        contains(row.cells[column], "试机"))
      return true;
  return false;
}

// True when the header names the very columns the candidate reads; split digits need all three
// names in their places. The answer becomes Candidate::named, which lets finish() accept shortened
// numbers and choose() settle for a column without known draws to compare.
bool DrawTableReader::namesNumbers(const Columns& columns) const {
  const auto named = [this](int column, Role role) {
    for (const Row& row : headerRows_)
      if (column >= 0 && static_cast<size_t>(column) < row.cells.size() &&
          roleOfName(row.cells[column]) == role)
        return true;
    return false;
  };
  if (columns.digits[0] >= 0)
    return named(columns.digits[0], Role::Hundreds) && named(columns.digits[1], Role::Tens) &&
           named(columns.digits[2], Role::Ones);
  return named(columns.number, Role::Number);
}

// Counts the held rows that give both an issue and a number. With `padding`, numbers that had lost
// their leading zeros count too.
size_t DrawTableReader::score(const Columns& columns, bool padding) const {
  size_t read = 0;
  for (const Row& row : pending_) {
    if (!parseIssueCell(cellAt(row.cells, columns.issue))) continue;
    const auto reading = readNumber(columns, row.cells);
    read += reading && (padding || !reading->padded) ? 1 : 0;
  }
  return read;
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
          // The rows run from the nearest upwards and the cells from the left, so keeping the
          // first hit prefers the nearest row and, within it, the leftmost column.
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
  // Digit columns count only as a full set: 百位 and 十位 without 个位 give no number. Later code may
  // therefore test digits[0] alone.
  if (header.digits[0] < 0 || header.digits[1] < 0 || header.digits[2] < 0)
    header.digits = {-1, -1, -1};

  size_t width = 0;
  for (const Row& row : pending_) width = std::max(width, row.cells.size());
  const auto share = [this](auto&& test) {
    size_t hits = 0;
    for (const Row& row : pending_) hits += test(row.cells) ? 1 : 0;
    // More than half of the held rows must pass: 33 of 64 do, 32 do not. A few broken cells thus
    // do not hide a column.
    return hits * 2 > pending_.size();
  };
  Columns guess;
  for (size_t column = 0; column < width && guess.issue < 0; ++column)
    if (share([column](const auto& cells) {
          return column < cells.size() && parseIssueCell(cells[column]).has_value();
        }))
      guess.issue = static_cast<int>(column);
  // Every column that mostly holds three-digit numbers might be the draws.
  std::vector<Columns> guesses;
  for (size_t column = 0; column < width; ++column) {
    const int index = static_cast<int>(column);
    if (index == guess.issue || isTestColumn(index)) continue;
    if (share([column](const auto& cells) {
          return column < cells.size() && parseNumberCell(cells[column]).has_value();
        }))
      guesses.push_back(Columns{guess.issue, index, {-1, -1, -1}, false});
  }
  // Written as column + 3 <= width because width - 3 would wrap around for a table of fewer than
  // three columns.
  for (size_t column = 0; column + 3 <= width; ++column) {
    const int index = static_cast<int>(column);
    // Skips each window of three that takes in the issue column: with the issue in column 2, those
    // starting at 0, 1 and 2. With no issue column (-1) nothing is skipped.
    if (index + 2 >= guess.issue && index <= guess.issue) continue;
    if (isTestColumn(index) || isTestColumn(index + 1) || isTestColumn(index + 2)) continue;
    const auto digitsAt = [column](const auto& cells) {
      return column + 2 < cells.size() && oneDigitCell(cells[column]) &&
             oneDigitCell(cells[column + 1]) && oneDigitCell(cells[column + 2]);
    };
    if (share(digitsAt)) {
      guesses.push_back(Columns{guess.issue, -1, {index, index + 1, index + 2}, false});
      // Only the first window is taken; four digit columns in a row would otherwise give two
      // overlapping candidates.
      break;
    }
  }
  if (!guesses.empty()) guess = guesses.front();

  const bool headerUsable = header.issue >= 0 && (header.number >= 0 || header.digits[0] >= 0);
  // A header's column wins when it reads as many rows as the guess; with
  // one- or two-digit numbers only when it reads more (a header over digits
  // in columns of their own names the first of them).
  const size_t guessed = score(guess, false);
  // For 64 rows like "2026006,1,2,3" under "期号,号码", the header's column holds only "1": it scores
  // 0 without padding and 64 with it. The guess of three digit columns also scores 64, so the
  // header does not win and the digits are read.
  const bool byHeader =
      headerUsable && (score(header, false) >= guessed || score(header, true) > guessed);
  const Columns first = byHeader ? header : guess;
  const auto add = [this, &first](Columns columns) {
    if (candidates_.size() == kMaxCandidates) return;
    // All candidates share one issue column, since read() parses the issue once per row. The
    // preferred candidate is added first and so has index 0, which wins ties in choose().
    columns.issue = first.issue;
    for (const Candidate& candidate : candidates_)
      if (candidate.columns.number == columns.number && candidate.columns.digits == columns.digits)
        return;
    candidates_.push_back(Candidate{columns, namesNumbers(columns), 0, 0, 0});
  };
  add(first);
  for (const Columns& columns : guesses) add(columns);

  // The held rows can be read only now, as read() needs the candidates. They go before any later
  // row, which keeps the draws in file order.
  for (const Row& row : pending_) read(row.cells, row.line);
  pending_.clear();
  pending_.shrink_to_fit();
}

std::optional<DrawTableReader::Reading> DrawTableReader::readNumber(
    const Columns& columns, const std::vector<std::string>& cells) const {
  // Split digits come first; if one of them is missing, the number column is tried instead. A
  // reading from a shortened number is marked as padded, so that finish() can still reject it.
  if (columns.digits[0] >= 0) {
    const auto h = oneDigitCell(cellAt(cells, columns.digits[0]));
    const auto t = oneDigitCell(cellAt(cells, columns.digits[1]));
    const auto o = oneDigitCell(cellAt(cells, columns.digits[2]));
    if (h && t && o) return Reading{{*h, *t, *o}, false};
  }
  const std::string& cell = cellAt(cells, columns.number);
  if (const auto number = parseNumberCell(cell)) return Reading{*number, false};
  if (const auto number = shortNumberCell(cell)) return Reading{*number, true};
  return std::nullopt;
}

void DrawTableReader::read(const std::vector<std::string>& cells, size_t line) {
  RowRead row;
  row.line = static_cast<uint32_t>(line);
  const auto issue = candidates_.empty()
                         ? std::nullopt
                         : parseIssueCell(cellAt(cells, candidates_[0].columns.issue));
  if (issue) {
    row.issue = *issue;
    for (size_t k = 0; k < candidates_.size(); ++k) {
      const auto reading = readNumber(candidates_[k].columns, cells);
      if (!reading) continue;
      // "6" of "2026006,6,6,6" is no number that lost its zeros: the row
      // read as one line holds all three digits.
      if (reading->padded && readLooseLine(joined(cells))) continue;
      row.numbers[k] = reading->number;
      // Bit k stands for candidate k, in `read` and `padded` alike. The cast keeps eight bits, so
      // kMaxCandidates must not exceed 8.
      row.read |= static_cast<uint8_t>(1u << k);
      if (reading->padded) row.padded |= static_cast<uint8_t>(1u << k);
    }
  }
  // Reading the row as one line is the last resort, when no candidate gave a number. The result is
  // credited to every candidate, so it cannot favour one over another.
  if (row.read == 0) {
    const auto loose = readLooseLine(joined(cells));
    if (!loose) {
      countUnreadable(cells, line);
      return;
    }
    row.issue = loose->issue;
    row.numbers.fill(loose->straight);
    row.read = static_cast<uint8_t>((1u << kMaxCandidates) - 1);
  }
  const std::array<char, 3>* known = known_ ? known_->find(row.issue) : nullptr;
  for (size_t k = 0; k < candidates_.size(); ++k) {
    const bool read = (row.read >> k) & 1u;
    Candidate& candidate = candidates_[k];
    if (read && known) {
      ++candidate.checked;
      candidate.agreed += row.numbers[k] == *known ? 1 : 0;
    }
    // Counts rows where this candidate and the first were both read but gave different numbers;
    // choose() needs this when no known draw can settle the matter.
    if (read && (row.read & 1u) && row.numbers[k] != row.numbers[0]) ++candidate.differs;
    const bool padded = (row.padded >> k) & 1u;
    // Kept per candidate, as the winner is known only in finish(). The last value is true for a
    // row that was read but padded, which is unreadable only if padding is turned down.
    if ((!read || padded) && missed_[k].size() < kUnreadableLinesKept)
      missed_[k].push_back({line, shownLine(joined(cells)), read});
  }
  if (candidates_.size() == 1) {
    // The usual table: its draws kept as they will be given, twelve bytes a row.
    if (row.padded & 1u) padded_.push_back(table_.draws.size());
    table_.draws.push_back(ImportedDraw{{row.issue, row.numbers[0]}, row.line});
    return;
  }
  // With several candidates the row keeps all its readings until choose() has picked one.
  rows_.push_back(row);
}

void DrawTableReader::countUnreadable(const std::vector<std::string>& cells, size_t line) {
  ++table_.unreadable;
  keepUnreadable(line, shownLine(joined(cells)));
}

void DrawTableReader::keepUnreadable(size_t line, std::string shown) {
  if (unreadableKept_.size() < kUnreadableLinesKept)
    unreadableKept_.push_back({line, std::move(shown)});
}

size_t DrawTableReader::choose() {
  size_t best = 0;
  // Strictly more agreement is needed to displace an earlier candidate, so a tie stays with the
  // preferred one.
  for (size_t k = 1; k < candidates_.size(); ++k)
    if (candidates_[k].agreed > candidates_[best].agreed) best = k;
  const Candidate& chosen = candidates_[best];
  if (chosen.checked > 0) {
    // Disagreeing with most of the known draws: no column of this file is
    // the draws.
    if (chosen.agreed * 2 < chosen.checked)
      table_.refusal = "文件中的号码与历史数据不符，未导入：" + comparison() + "。";
    return best;
  }
  // Without a comparison, several candidates do no harm as long as they gave the same numbers
  // wherever both could be read. Otherwise only a header name can decide.
  const bool alike = std::all_of(candidates_.begin(), candidates_.end(),
                                 [](const Candidate& candidate) { return candidate.differs == 0; });
  if (!chosen.named && !alike) {
    std::string names;
    for (const Candidate& candidate : candidates_)
      names += (names.empty() ? "" : "、") + candidateName(candidate);
    table_.refusal = "文件中有几列都像开奖号码（" + names +
                     "），文件与历史数据又没有相同的期可以核对，无法确定哪一列是开奖号码，"
                     "未导入。请在文件第一行写上列名（如“期号,开奖号码”）后再导入。";
  }
  return best;
}

DrawTable DrawTableReader::finish() {
  if (!decided_) decide();
  if (candidates_.empty()) candidates_.push_back(Candidate{});
  const size_t best = choose();
  const Candidate& chosen = candidates_[best];
  // Shortened numbers need a named column or more than half of the compared draws agreeing: 26 of
  // 50 will do, 25 will not. With nothing compared, 0 > 0 is false and only the name counts.
  const bool padding = chosen.named || chosen.agreed * 2 > chosen.checked;
  if (!padding && !padded_.empty()) {
    // One column, neither named nor confirmed: "85" may be anything.
    for (const size_t at : padded_) table_.draws[at].issue = 0;
    std::erase_if(table_.draws, [](const ImportedDraw& draw) { return draw.issue == 0; });
    table_.unreadable += padded_.size();
  }
  // rows_ is empty when there was a single candidate, whose draws read() stored directly.
  table_.draws.reserve(table_.draws.size() + rows_.size());
  for (const RowRead& row : rows_) {
    const bool read = (row.read >> best) & 1u;
    const bool padded = (row.padded >> best) & 1u;
    if (read && (padding || !padded)) {
      table_.draws.push_back(ImportedDraw{{row.issue, row.numbers[best]}, row.line});
    } else {
      ++table_.unreadable;
    }
  }
  rows_.clear();
  rows_.shrink_to_fit();
  // Only the chosen candidate's misses matter now. They are added past the limit on purpose: the
  // sort must put them in line order with those already kept before the list is cut.
  for (Missed& missed : missed_[best])
    if (!missed.padded || !padding)
      unreadableKept_.push_back({missed.line, std::move(missed.shown)});
  std::sort(unreadableKept_.begin(), unreadableKept_.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  if (unreadableKept_.size() > kUnreadableLinesKept) unreadableKept_.resize(kUnreadableLinesKept);
  for (const auto& [line, shown] : unreadableKept_)
    table_.unreadableLines.push_back("第" + std::to_string(line) + "行无法识别：“" + shown + "”");

  table_.columns = describe(chosen.columns);
  if (chosen.columns.issue >= 0 && !table_.draws.empty()) {
    if (chosen.checked > 0) {
      table_.columns += "（" + comparison() + "）";
    } else {
      table_.columns += "（文件与历史数据没有相同的期，号码列无法核对）";
    }
  }
  // table_ is a member, so without the move all the draws would be copied. The reader must not be
  // used afterwards.
  return std::move(table_);
}

std::string DrawTableReader::candidateName(const Candidate& candidate) const {
  const Columns& columns = candidate.columns;
  // Neither kind of column was found, so the numbers came from reading rows as one line.
  if (columns.number < 0 && columns.digits[0] < 0) return "逐行读出的号码";
  const auto name = [this](int column) {
    for (auto row = headerRows_.rbegin(); row != headerRows_.rend(); ++row)
      if (static_cast<size_t>(column) < row->cells.size() &&
          roleOfName(row->cells[column]) != Role::None)
        return "“" + shownLine(row->cells[column]) + "”";
    // Columns count from 0 inside and from 1 for the user: index 1 is shown as "2".
    return std::to_string(column + 1);
  };
  if (columns.digits[0] >= 0) {
    const std::string first = name(columns.digits[0]);
    // The opening quote tells a header name from a bare position: "“百位”、“十位”、“个位”列" as against
    // "第2、3、4列".
    if (first.starts_with("“"))
      return first + "、" + name(columns.digits[1]) + "、" + name(columns.digits[2]) + "列";
    return "第" + first + "、" + name(columns.digits[1]) + "、" + name(columns.digits[2]) + "列";
  }
  const std::string number = name(columns.number);
  return number.starts_with("“") ? number + "列" : "第" + number + "列";
}

// "第2列与历史数据相符 0 期，第3列相符 50 期（共可核对 50 期）".
std::string DrawTableReader::comparison() const {
  std::string text;
  size_t checked = 0;
  for (const Candidate& candidate : candidates_) {
    text += text.empty() ? candidateName(candidate) + "与历史数据相符 "
                         : "，" + candidateName(candidate) + "相符 ";
    text += std::to_string(candidate.agreed) + " 期";
    // Candidates can differ in how many rows they could read, so the largest count is given: 50
    // and 47 show as 50.
    checked = std::max(checked, candidate.checked);
  }
  return text + "（共可核对 " + std::to_string(checked) + " 期）";
}

std::string DrawTableReader::describe(const Columns& columns) const {
  const auto name = [this, &columns](int column) {
    // Header names are quoted only if the header chose the columns; guessed ones are given by
    // position, even under a header.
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
  // Mirrors readNumber(), which turns to the number column when a digit cell is missing.
  if (digits && columns.number >= 0) text += "（空时取自" + name(columns.number) + "）";
  if (!digits && columns.number >= 0) text += name(columns.number);
  if (!digits && columns.number < 0) text += "每行期号之后的三个数字";
  return text + "，其余列未用";
}

}  // namespace tolvane
