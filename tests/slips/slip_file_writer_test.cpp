/*
 * Pins down the exact layout of slip files, since the reader and existing files depend on it.
 * Numbers are first laid out in blocks of fifty, five rows by ten columns, and the text functions
 * then put a header in front. Two layouts exist, a normal one that drops unused rows and a wider
 * one for optimised slips that keeps them. Some texts are passed back through the reader to show
 * that both sides agree.
 */
#include "slips/slip_file_writer.h"

#include <gtest/gtest.h>

#include "slips/candidate_numbers.h"
#include "slips/slip_file_reader.h"

namespace tolvane {
namespace {

// Takes the lowest numbers in ascending order, so the value at index n is simply n with leading
// zeros. The count must not exceed the size of the full list.
std::vector<std::string> firstNumbers(size_t count) {
  const auto& all = allStraightNumbers();
  return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(count)};
}

TEST(NumberBlockLines, SingleNumber) {
  // A row is 40 characters wide: ten numbers take 30, eight single spaces and the double space in
  // the middle take 10. Short rows are padded to that width.
  EXPECT_EQ(numberBlockLines({"777"}, 1),
            (std::vector<std::string>{"777" + std::string(37, ' '), ""}));
}

TEST(NumberBlockLines, SevenNumbersFillColumnByColumn) {
  // Columns fill downwards, five numbers each, so 005 starts the second column beside 000.
  const auto lines = numberBlockLines(firstNumbers(7), 1);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "000 005" + std::string(33, ' '));
  EXPECT_EQ(lines[1], "001 006" + std::string(33, ' '));
  EXPECT_EQ(lines[2], "002" + std::string(37, ' '));
  EXPECT_EQ(lines[4], "004" + std::string(37, ' '));
  EXPECT_EQ(lines[5], "");
}

TEST(NumberBlockLines, FullBlockAndOneMore) {
  auto lines = numberBlockLines(firstNumbers(50), 1);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "000 005 010 015 020  025 030 035 040 045");
  EXPECT_EQ(lines[4].size(), 40u);
  // The fifty-first number opens a second block. Its four unused rows are left out, so it adds one
  // row and the closing empty line: 6 + 2 = 8.
  lines = numberBlockLines(firstNumbers(51), 2);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(lines[6], "050" + std::string(37, ' '));
  EXPECT_EQ(lines[7], "");
}

TEST(SlipFileText, AHugeStatedCountLaysOutNoMoreThanTheStraightNumbers) {
  // The stated count sets the number of blocks, but it is capped at the 1000 straight numbers, and
  // 1000 / 50 gives twenty blocks. Without the cap this count would ask for 80 billion.
  SlipFileContent content{"2026001", "●跨度→2", true, 4'000'000'000'000, {"123"}};
  const std::string text = slipFileText(content, {"u", "d"});
  EXPECT_NE(text.find("投注金额：4000000000000注"), std::string::npos);
  // Twenty blocks: the line with the number ends the first line place, then
  // every block ends in an empty line.
  std::string expected = "123" + std::string(37, ' ') + "\r\n";
  for (int block = 0; block < 20; ++block) expected += "\r\n";
  EXPECT_EQ(slipNumberSection(text), expected);
}

TEST(NumberBlockLines, OptimisedLinesAreWideAndAllWritten) {
  // These rows are 41 characters wide, one more than normal, and unused rows are written as
  // spaces.
  const auto lines = optimisedNumberBlockLines({"123"});
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "123" + std::string(38, ' '));
  for (size_t i = 1; i < 5; ++i) EXPECT_EQ(lines[i], std::string(41, ' '));
  EXPECT_EQ(lines[5], "");
}

TEST(SlipFileText, HeaderLinesAndReadBack) {
  SlipFileContent content{"2026299", "●豹子→777", true, 1, {"777"}};
  const std::string text = slipFileText(content, {"张三", "2026/12/15"});
  EXPECT_EQ(text,
            "中国福利彩票3D投注单\r\n==============================\r\n投注彩种：中国福利彩票3D\r\n"
            "投注期号：第2026299期\r\n投注项目：●豹子→777\r\n投注方式：直选\r\n"
            "投注金额：1注×2元/注=2元\r\n投单制作：张三\r\n技术支持：中国福利彩票3DTolvane\r\n"
            "制单时间：2026/12/15\r\n==============================\r\n777" +
                std::string(37, ' ') + "\r\n\r\n");
  EXPECT_EQ(slipNumbers(text), std::vector<std::string>{"777"});
  EXPECT_EQ(slipCount(text), 1);
}

TEST(SlipFileText, MoreNumbersThanTheCountAreAllLaidOut) {
  // A count of 35 asks for one block, but 60 numbers need two. The layout follows the larger need,
  // so no number is lost, while the amount line keeps the stated 35.
  SlipFileContent content{"2026299", "x", false, 35, firstNumbers(60)};
  const std::string text = slipFileText(content, {"u", "d"});
  EXPECT_EQ(slipNumbers(text).size(), 60u);
  EXPECT_EQ(slipCount(text), 35);
}

TEST(ConvertedSlipText, NoTitleAndCountFromNumbers) {
  // No count is passed in here; the amount line takes it from the one number given.
  const std::string text = convertedSlipFileText({"2026299", "◎x", false, {"123"}}, {"u", "d"});
  EXPECT_EQ(text.rfind("==============================\r\n投注彩种：中国福利彩票3D\r\n", 0), 0u);
  EXPECT_NE(text.find("投注方式：组选\r\n投注金额：1注×2元/注=2元\r\n"), std::string::npos);
}

}  // namespace
}  // namespace tolvane
