/*
 * Runs the prize check over slips in a temporary folder and a draw history built in memory. Each
 * slip's issue, taken from its name, selects the draw; the mark in the name decides between
 * straight and group comparison. The result is then followed into the report text, the RTF file,
 * the sound cue and the list, whose check marks are rewritten to show the winners. Empty lists and
 * unsafe names end in a refusal.
 */
#include "slips/prize_check.h"

#include <gtest/gtest.h>

#include "slip_test_support.h"
#include "support/file_fixtures.h"

namespace tolvane {
namespace {

// Appends the draws in the order given and does not sort or merge them, so a test can put a
// repeated issue last and see which draw wins.
DrawHistory drawsOf(const std::vector<std::pair<std::string, std::string>>& draws) {
  DrawHistory history;
  for (const auto& [issue, straight] : draws) history.append(makeDrawRecord(issue, straight));
  return history;
}

TEST(PrizeCheck, ReportRecordsChecksAndFiles) {
  testing::SlipFolder slips;
  slips.writeSlip("2026001期●甲", {"123", "456"});
  // Group slips hold their numbers with the digits in ascending order, so the draw 201 is found
  // here as 012.
  slips.writeSlip("2026002期◎乙", {"001", "012"});
  slips.writeSlip("2026003期◎丙", {"012"});
  slips.writeSlip("2026001期●丁", {"456"});
  SlipList list({"2026001期●甲", "2026002期◎乙", "2026003期◎丙", "2026001期●丁", "2026009期●未开"});
  // Marks a slip that will not win and makes the last entry current, so that both changes made by
  // the check can be seen below.
  list.setChecked(3, true);
  list.setCurrent(4);
  // Issue 2026001 appears twice: the later draw (123) counts.
  const DrawHistory history =
      drawsOf({{"2026001", "999"}, {"2026002", "201"}, {"2026003", "777"}, {"2026001", "123"}});

  const PrizeCheckOutcome result = checkPrizes(list, slips.folder, history, "2026/12/15");
  ASSERT_FALSE(result.outcome.refused) << result.outcome.message;
  EXPECT_EQ(result.straightHits, 1);
  EXPECT_EQ(result.groupHits, 1);
  EXPECT_EQ(result.outcome.cue, SoundCue::Win);
  EXPECT_TRUE(result.openResultsPage);
  EXPECT_EQ(result.fileToOpen, slips.folder.reportRtfFile());
  // The plain text keeps ◇ and ◆ where the counts belong, both in the result and in the text file.
  // The numbers are filled in for the rich report, as the next test shows. A winning slip's line
  // starts with ★ or ☆, while the others keep the mark from their own name.
  const std::string expected =
      "兑奖彩种：中国福利彩票3D\r\n兑奖投单：5个\r\n命中直选：◇个\r\n命中组选：◆个\r\n"
      "兑奖时间：2026/12/15\r\n=====================================\r\n"
      "★直选投单：2026001期●甲\r\n开奖号码：123，中奖直选：123\r\n\r\n"
      "☆组选投单：2026002期◎乙\r\n开奖号码：201，中奖组选：012\r\n\r\n"
      "◎组选投单：2026003期◎丙\r\n没有命中\r\n\r\n"
      "●直选投单：2026001期●丁\r\n没有命中\r\n\r\n"
      "●直选投单：2026009期●未开\r\n2026009期还没有开奖\r\n\r\n";
  EXPECT_EQ(result.reportText, expected);
  EXPECT_EQ(readWholeFile(slips.folder.reportTextFile()), expected);
  // The earlier check on entry 3 is gone: the marks now stand for the winning slips, and the
  // current entry is the first of them.
  EXPECT_EQ(list.checkedNames(), (std::vector<std::string>{"2026001期●甲", "2026002期◎乙"}));
  EXPECT_EQ(list.current(), 0u);

  const std::string rtf = testing::readBytes(slips.folder.reportRtfFile());
  EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
  EXPECT_NE(rtf.find("\\red0\\green0\\blue255;"), std::string::npos);
  EXPECT_NE(rtf.find("\\red192\\green64\\blue0;"), std::string::npos);
  EXPECT_NE(rtf.find("\\red255\\green0\\blue255;"), std::string::npos);
}

TEST(PrizeCheck, RichReportFillsCountsAndColours) {
  testing::SlipFolder slips;
  slips.writeSlip("2026001期●甲", {"123"});
  SlipList list({"2026001期●甲"});
  PrizeCheckReport report =
      buildPrizeReport(list, slips.folder, drawsOf({{"2026001", "123"}}), "d");
  const std::string text = report.rich.text();
  EXPECT_NE(text.find("命中直选：1个\r\n命中组选：0个"), std::string::npos);
  // The RTF of the star line is blue and bold, the winning number magenta.
  const std::string rtf = report.rich.toRtf();
  // RTF writes characters outside ASCII as decimal code points, and ★ is U+2605, which is 9733.
  const size_t star = rtf.find("\\u9733");  // ★
  ASSERT_NE(star, std::string::npos);
  const std::string before = rtf.substr(0, star);
  EXPECT_NE(before.rfind("\\cf1 "), std::string::npos);
  EXPECT_NE(before.rfind("\\b "), std::string::npos);
  EXPECT_NE(rtf.find("\\cf2 \\b 123"), std::string::npos);
}

TEST(PrizeCheck, EmptyListAndNoHit) {
  testing::SlipFolder slips;
  SlipList empty;
  PrizeCheckOutcome result = checkPrizes(empty, slips.folder, {}, "d");
  EXPECT_TRUE(result.outcome.refused);
  EXPECT_EQ(result.outcome.message, "你至少要生成一份投注单！");
  // The refusal comes before any report is written.
  EXPECT_FALSE(std::filesystem::exists(slips.folder.reportTextFile()));

  slips.writeSlip("2026001期●甲", {"124"});
  SlipList list({"2026001期●甲"});
  // Checked beforehand to show that a check without hits clears the marks. It still counts as
  // done: the report is written, but no cue sounds and no results page opens.
  list.checkAll();
  result = checkPrizes(list, slips.folder, drawsOf({{"2026001", "123"}}), "d");
  EXPECT_FALSE(result.outcome.refused);
  EXPECT_EQ(result.outcome.cue, SoundCue::None);
  EXPECT_FALSE(result.openResultsPage);
  EXPECT_EQ(list.checkedCount(), 0u);
  EXPECT_TRUE(std::filesystem::exists(slips.folder.reportRtfFile()));

  // One unsafe name refuses the whole check, even though the slip before it is fine.
  SlipList unsafe({"2026001期●甲", "../../etc/x"});
  result = checkPrizes(unsafe, slips.folder, {}, "d");
  EXPECT_TRUE(result.outcome.refused);
}

}  // namespace
}  // namespace tolvane
