/*
 * Checks the history on its way between text and draws. A section of year=digits lines is cut into
 * three-digit draws, and a draw's issue number is its year followed by its three-digit place in
 * that year. The parsing tests work on strings; the loading and appending tests write a file in a
 * temporary folder and compare its bytes or its draws afterwards. Rows count from 1.
 */
#include "history/history_file.h"

#include <gtest/gtest.h>

#include "files/ini_store.h"
#include "support/draw_generator.h"
#include "support/file_fixtures.h"
#include "support/file_replacements.h"
#include "support/temp_folder.h"

namespace tolvane {
namespace {

using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

TEST(GroupNumber, SortsDigits) {
  EXPECT_EQ(groupFormOf("521"), "125");
  EXPECT_EQ(groupFormOf("090"), "009");
  EXPECT_EQ(groupFormOf("998"), "899");
  EXPECT_EQ(groupFormOf("777"), "777");
  for (int n = 0; n < 1000; ++n) {
    // Adding 1000 and dropping the first character keeps the leading zeros: 7 becomes "1007" and
    // then "007". The loop so covers the thousand possible draws.
    std::string number = std::to_string(1000 + n).substr(1);
    std::string sorted = number;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(groupFormOf(number), sorted) << number;
  }
}

TEST(GroupNumber, Type) {
  EXPECT_EQ(groupTypeOf("777"), GroupType::Triple);
  EXPECT_EQ(groupTypeOf("090"), GroupType::Pair);
  EXPECT_EQ(groupTypeOf("112"), GroupType::Pair);
  EXPECT_EQ(groupTypeOf("123"), GroupType::Distinct);
}

TEST(HistoryFile, ParsesTripletsIntoIssues) {
  // Nine digits make three draws. The second, 045, keeps its leading zero, so draws have to stay
  // text and not become numbers.
  const DrawHistory history = parseHistorySection("2026=123045998");
  ASSERT_EQ(history.count(), 3u);
  EXPECT_EQ(history.row(1), (DrawRecord{"2026001", "123", "123"}));
  EXPECT_EQ(history.row(2), (DrawRecord{"2026002", "045", "045"}));
  EXPECT_EQ(history.row(3), (DrawRecord{"2026003", "998", "899"}));
  EXPECT_EQ(history.nextIssueNumber(), "2026004");
}

TEST(HistoryFile, EmptyYearsLoadAndLeftOverDigitsOrRepeatedYearsAreDamage) {
  // 2026 has no digits and adds no row, so row 2 goes straight on to 2027001. Row 3 is the second
  // triplet of 2027.
  const DrawHistory history = parseHistorySection("2025=123\r\n2026=\r\n2027=123456\r\n");
  ASSERT_EQ(history.count(), 3u);
  EXPECT_EQ(history.row(1).issue, "2025001");
  EXPECT_EQ(history.row(2).issue, "2027001");
  EXPECT_EQ(history.row(3).straight, "456");
  // A digit too many would shift every later draw of its year; a year given
  // twice would number two draws alike.
  for (const char* body : {"2025=12345\r\n2027=123", "2025=123\r\n2027=456\r\n2025=999"}) {
    // One bad line empties the whole result, including the years that could be read. In the first
    // body 12345 is one draw with two digits left over.
    const HistoryFileRead read = parseHistoryBody(body);
    EXPECT_TRUE(read.damaged) << body;
    EXPECT_TRUE(read.history.empty()) << body;
  }
}

TEST(HistoryFile, SeveralYearsAreAppendedInOneWrite) {
  TempFolder folder;
  const auto path = folder / "3ddata.h";
  writeBytes(path, "[h]\r\n2025=123\r\n");
  // Counts how often the file is replaced. One replacement for two years means that no reader can
  // find the first year added without the second.
  testing::FileReplacements replacements(folder.path(), "3ddata.h");
  ASSERT_TRUE(appendDraws(path, {{"2025", "456"}, {"2026", "789012"}}));
  EXPECT_EQ(replacements.count(), 1);
  EXPECT_EQ(readBytes(path), "[h]\r\n2025=123456\r\n2026=789012\r\n");
}

TEST(HistoryFile, MissingOrEmptyFileIsAnEmptyHistory) {
  TempFolder folder;
  EXPECT_TRUE(loadHistoryFile(folder / "3ddata.h").empty());
  writeBytes(folder / "3ddata.h", "");
  EXPECT_TRUE(loadHistoryFile(folder / "3ddata.h").empty());
  // With no latest draw there is no issue to count on from, so the next issue number is empty
  // text.
  EXPECT_EQ(loadHistoryFile(folder / "3ddata.h").nextIssueNumber(), "");
}

TEST(HistoryFile, GeneratedHistoryRoundTripsThroughTheFile) {
  TempFolder folder;
  const DrawHistory history = testing::generateHistory(7, 1000);
  writeBytes(folder / "3ddata.h", testing::historyFileText(history));
  EXPECT_EQ(loadHistoryFile(folder / "3ddata.h").draws(), history.draws());
}

TEST(HistoryFile, AppendDrawsToExistingAndNewYear) {
  TempFolder folder;
  const auto path = folder / "3ddata.h";
  writeBytes(path, "[h]\r\n2026=123\r\n");
  ASSERT_TRUE(appendDraws(path, "2026", "456"));
  EXPECT_EQ(readBytes(path), "[h]\r\n2026=123456\r\n");
  // A year the file lacks gets a line of its own after the last one, and its draws start at 001.
  ASSERT_TRUE(appendDraws(path, "2027", "789"));
  EXPECT_EQ(readBytes(path), "[h]\r\n2026=123456\r\n2027=789\r\n");
  EXPECT_EQ(loadHistoryFile(path).latest().issue, "2027001");
}

TEST(HistoryFile, NothingIsAppendedToARepeatedYear) {
  TempFolder folder;
  const auto path = folder / "3ddata.h";
  writeBytes(path, "[h]\r\n2026=123\r\n2026=555\r\n");
  const WriteResult written = appendDraws(path, "2026", "456");
  EXPECT_FALSE(written);
  EXPECT_NE(written.message().find("第3行"), std::string::npos) << written.message();
  EXPECT_EQ(readBytes(path), "[h]\r\n2026=123\r\n2026=555\r\n");
}

TEST(HistoryFile, Caption) {
  EXPECT_EQ(captionText("1.0.0.0", 5321), "3DTolvane V1.0.0.0--共有历史数据 5321 期");
  // This overload is given no version, so the test fixes only the text around it. Searching
  // backwards from position 0 can match only at the start.
  EXPECT_EQ(captionText(0).rfind("3DTolvane V", 0), 0u);
  EXPECT_NE(captionText(0).find("--共有历史数据 0 期"), std::string::npos);
}

// The one smoke test on the installed real history.
TEST(HistoryFile, InstalledHistoryLoads) {
  const DrawHistory history =
      loadHistoryFile(std::filesystem::path(TOLVANE_SOURCE_DIR) / "data/CPdata/3ddata.h");
  // The count and the latest issue are tied to the data file in the source tree. Adding draws to
  // that file means changing both here.
  ASSERT_EQ(history.count(), 8806u);
  EXPECT_EQ(history.row(1).issue, "2002001");
  EXPECT_EQ(history.latest().issue, "2026298");
}

}  // namespace
}  // namespace tolvane
