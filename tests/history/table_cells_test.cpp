// How the cells of an imported table are split and read: the separator
// guessed from the first lines, and a cell read as a straight number.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "history/draw_cells.h"
#include "history/table_text.h"

namespace tolvane {
namespace {

TEST(TableDelimiter, IsGuessedFromTheFirstLines) {
  const struct {
    const char* name;
    std::string text;
    char delimiter;
  } cases[] = {
      {"Comma", "2026001,123\r\n2026002,456\r\n", ','},
      {"Tab", "2026001\t123\n2026002\t456\n", '\t'},
      {"Semicolon", "2026001;123\n2026002;456\n", ';'},
      {"BlanksAlone", "2026001 1 2 3\n2026002  4 5 6\n", ' '},
      {"BlankLinesDoNotCount", "\r\n\r\n   \r\n2026001,123\r\n", ','},
      // A comma inside quotes is part of a field; the semicolons separate.
      {"QuotedCommas", "2026001;\"1,2,3\"\n2026002;\"4,5,6\"\n", ';'},
      // Every line has a comma and a semicolon: the semicolon (a European
      // spreadsheet's separator) goes first, the commas are in the numbers.
      {"SemicolonBeforeComma", "2026001;1,2,3\n2026002;4,5,6\n", ';'},
      {"TabBeforeEither", "2026001\t1,2,3;\n2026002\t4,5,6;\n", '\t'},
      // Half of the lines is enough: a header without separators does not
      // hide the data below it.
      {"HalfTheLines", "开奖数据\n2026001,123\n", ','},
      {"FewerThanHalf", "开奖数据\n说明\n2026001,123\n", ' '},
      {"LoneCrEndsALine", "2026001,123\r2026002,456\r", ','},
      {"Empty", "", ' '},
  };
  for (const auto& c : cases) EXPECT_EQ(guessTableDelimiter(c.text), c.delimiter) << c.name;
}

std::optional<std::string> asText(const std::optional<std::array<char, 3>>& digits) {
  if (!digits) return std::nullopt;
  return std::string(digits->begin(), digits->end());
}

TEST(NumberCell, IsThreeDigitsTogetherOrEachOnItsOwn) {
  const struct {
    const char* cell;
    std::optional<std::string> number;
  } cases[] = {
      {"123", "123"},
      {"073", "073"},
      {" 1 2 3", "123"},
      {"1 2 3 ", "123"},
      {"1,2,3", "123"},
      {"9, 4, 8", "948"},
      {"7-8-9", "789"},
      {"['9', '4', '8']", "948"},
      {"\"0\",\"7\",\"3\"", "073"},
      // The blanks a web page or a spreadsheet leaves around a cell.
      {"\xC2\xA0"
       "123\xE3\x80\x80",
       "123"},
      {"\xEF\xBB\xBF"
       "456",
       "456"},
      // Not three digits, or not in one of the two ways.
      {"12", std::nullopt},
      {"1234", std::nullopt},
      {"1 2 3 4", std::nullopt},
      {"12 3", std::nullopt},
      {"1.0", std::nullopt},
      {"12a", std::nullopt},
      {"a 1 2 3", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(asText(parseNumberCell(c.cell)), c.number) << c.cell;
}

// A spreadsheet keeps 085 as 85 and 007 as 7: in the column of numbers one
// or two digits get their zeros back.
TEST(NumberCell, OneOrTwoDigitsGetTheirLeadingZeros) {
  const struct {
    const char* cell;
    std::optional<std::string> number;
  } cases[] = {
      {"85", "085"},         {"7", "007"},       {"0", "000"},          {" 85 ", "085"},
      {"123", std::nullopt}, {"", std::nullopt}, {"8.5", std::nullopt}, {"-7", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(asText(shortNumberCell(c.cell)), c.number) << c.cell;
}

}  // namespace
}  // namespace tolvane
