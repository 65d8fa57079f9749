#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

// One draw read from a table: the issue as a number (2026001) and the
// straight number's three digits. Kept small: a file of a million rows is
// held as these.
struct ImportedDraw {
  uint32_t issue = 0;
  std::array<char, 3> straight{};
  uint32_t line = 0;  // 1-based

  std::string issueText() const;
  std::string straightText() const { return {straight.begin(), straight.end()}; }
};

// A seven-digit issue with a sequence from 001 ("2026001"; a trailing "期"
// allowed), else nothing.
std::optional<uint32_t> parseIssueCell(std::string_view cell);

// A straight number written in one cell: "073", "0 7 3", "9,4,8", "7-8-9",
// "['9', '4', '8']": exactly three digits, either side by side or each on
// its own among blanks, commas, dashes, brackets and quotes.
std::optional<std::array<char, 3>> parseNumberCell(std::string_view cell);

// What the rows of a table gave: the draws in table order, the rows that
// are no draw (counted; the first few kept, escaped, with their line) and
// which columns were read.
struct DrawTable {
  std::vector<ImportedDraw> draws;
  size_t unreadable = 0;
  std::vector<std::string> unreadableLines;  // "第n行无法识别：“...”", the first few
  std::string columns;  // "期号取自“期号”列，号码取自“号码”列"
  std::string failure;  // why the text is no table that can be read; empty when it is
};

inline constexpr size_t kUnreadableLinesKept = 5;

// Reads the draws out of a table row by row. The issue column and the number
// column (or the three digit columns) are found by the header's names,
// Chinese or English, in the rows before the first draw; without a header,
// or when the header's columns read fewer of the first rows than a guess
// does, they are guessed from the data: the column of seven-digit issues and
// the first column of three-digit numbers, else three columns of one digit
// each. The other columns are ignored. A row the columns do not read is
// tried as one loose line "ISSUE NUMBER" before it counts as unreadable.
// Rows before the first draw that start with a name (titles, headers) are
// not counted.
class DrawTableReader {
 public:
  void addRow(const std::vector<std::string>& cells, size_t line);
  DrawTable finish();

 private:
  struct Columns {
    int issue = -1;
    int number = -1;
    std::array<int, 3> digits{-1, -1, -1};
    bool fromHeader = false;
  };

  void decide();
  void read(const std::vector<std::string>& cells, size_t line);
  void countUnreadable(const std::vector<std::string>& cells, size_t line);
  std::optional<ImportedDraw> readWith(const Columns& columns,
                                       const std::vector<std::string>& cells) const;
  std::string describe(const Columns& columns) const;

  struct Row {
    std::vector<std::string> cells;
    size_t line;
  };
  std::vector<Row> headerRows_;  // before the first draw-like row, the last few
  std::vector<Row> pending_;     // from the first draw-like row until the columns are known
  bool decided_ = false;
  Columns columns_;
  DrawTable table_;
};

}  // namespace tolvane
