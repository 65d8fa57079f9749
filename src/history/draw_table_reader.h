#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "history/draw.h"
#include "history/draw_cells.h"

namespace tolvane {

// One draw packed into eight bytes: the issue as a number (2026001) and the
// straight number's three digits. A file at the size limit holds over a
// million of them, and a record with strings for each would take many times
// the file; the texts are made only for what is shown.
struct PackedDraw {
  uint32_t issue = 0;
  std::array<char, 3> straight{};

  std::string issueText() const;
  std::string straightText() const { return {straight.begin(), straight.end()}; }
  DrawRecord record() const;

  friend bool operator==(const PackedDraw&, const PackedDraw&) = default;
};

// A draw as read from a table, with the line it came from.
struct ImportedDraw : PackedDraw {
  uint32_t line = 0;  // 1-based
};

// What the rows of a table gave: the draws in table order, the rows that
// are no draw (counted; the first few kept, escaped, with their line) and
// which columns were read.
struct DrawTable {
  std::vector<ImportedDraw> draws;
  size_t unreadable = 0;
  std::vector<std::string> unreadableLines;  // "第n行无法识别：“...”", the first few
  std::string columns;  // "期号取自“期号”列，号码取自“号码”列"
  std::string failure;  // why the text is no table that can be read; empty when it is
  // Why no column of the table may be trusted for the numbers (they
  // disagree with the known draws, or several columns look alike and none
  // can be checked); empty when the draws above can be used.
  std::string refusal;
  size_t rows = 0;                     // rows that held anything
  std::vector<std::string> firstRows;  // the first few of them, escaped, as seen
};

inline constexpr size_t kUnreadableLinesKept = 5;
inline constexpr size_t kFirstRowsKept = 3;

// Reads the draws out of a table row by row. The issue column and the number
// column (or the three digit columns) are found by the header's names,
// Chinese or English, in the rows before the first draw; without a header,
// or when the header's columns read fewer of the first rows than a guess
// does, they are guessed from the data: the column of seven-digit issues and
// the columns of three-digit numbers, else three columns of one digit each.
// A column named as test numbers (试机号) is never read.
//
// Where several columns could hold the numbers, each is read and compared
// with the known draws the table shares with the history: the one that
// agrees with most of them is taken, and one that disagrees with most of
// them never is (the table is refused instead). A number of one or two
// digits (a spreadsheet's "85" for 085) is read with its leading zeros in a
// column named as numbers or confirmed by the known draws.
//
// A row the columns do not read is tried as one loose line "ISSUE NUMBER"
// before it counts as unreadable. Rows before the first draw that start
// with a name (titles, headers) are not counted.
class DrawTableReader {
 public:
  // `known` (may be null) outlives the reader.
  explicit DrawTableReader(const KnownDraws* known = nullptr) : known_(known) {}
  void addRow(const std::vector<std::string>& cells, size_t line);
  DrawTable finish();

  static constexpr size_t kMaxCandidates = 3;

 private:
  struct Columns {
    int issue = -1;
    int number = -1;
    std::array<int, 3> digits{-1, -1, -1};
    bool fromHeader = false;
  };
  struct Reading {
    std::array<char, 3> number{};
    bool padded = false;  // one or two digits given
  };
  struct Candidate {
    Columns columns;
    bool named = false;  // the header names it as the numbers
    size_t checked = 0;  // rows of known issues it read
    size_t agreed = 0;   // ... with the known number
    size_t differs = 0;  // rows it reads otherwise than the first candidate
  };
  // One row read by every candidate: bit k of `read` when candidate k gave
  // numbers[k], of `padded` when those were one or two digits.
  struct RowRead {
    uint32_t issue = 0;
    uint32_t line = 0;
    std::array<std::array<char, 3>, kMaxCandidates> numbers{};
    uint8_t read = 0;
    uint8_t padded = 0;
  };

  void decide();
  void read(const std::vector<std::string>& cells, size_t line);
  void countUnreadable(const std::vector<std::string>& cells, size_t line);
  void keepUnreadable(size_t line, std::string shown);
  std::optional<Reading> readNumber(const Columns& columns,
                                    const std::vector<std::string>& cells) const;
  size_t score(const Columns& columns, bool padding) const;
  bool isTestColumn(int column) const;
  bool namesNumbers(const Columns& columns) const;
  std::string describe(const Columns& columns) const;
  std::string candidateName(const Candidate& candidate) const;
  std::string comparison() const;
  size_t choose();

  struct Row {
    std::vector<std::string> cells;
    size_t line;
  };
  const KnownDraws* known_ = nullptr;
  std::vector<Row> headerRows_;  // before the first draw-like row, the last few
  std::vector<Row> pending_;     // from the first draw-like row until the columns are known
  bool decided_ = false;
  std::vector<Candidate> candidates_;  // the first is preferred when none can be checked
  std::vector<RowRead> rows_;          // with two candidates or more
  std::vector<size_t> padded_;         // with one: the draws read from one or two digits
  // Rows a candidate does not read (or reads from one or two digits): the
  // first few shown, should it be the one taken.
  struct Missed {
    size_t line;
    std::string shown;
    bool padded;  // read, from one or two digits
  };
  std::array<std::vector<Missed>, kMaxCandidates> missed_;
  std::vector<std::pair<size_t, std::string>> unreadableKept_;
  DrawTable table_;
};

}  // namespace tolvane
