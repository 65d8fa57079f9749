/*
 * Checks the order texts made from the plan shown in the panel or from the checked plans of a
 * file, and the layout of their number blocks. The order for the shown plan gets no clock: it
 * relies on the panel having been recoloured for a day and a last drawn issue, which settles the
 * coming row. The order for checked plans takes clock and file and loads one plan after another
 * into the same panel, so it changes what the panel holds. Expected sums are multiple times bets
 * times 2 yuan.
 */
#include "plans/plan_orders.h"

#include <gtest/gtest.h>

#include "files/text_file.h"
#include "files/utf8_text.h"
#include "plans/plan_calculator.h"
#include "support/file_fixtures.h"
#include "support/temp_folder.h"

namespace tolvane {
namespace {

constexpr CalendarDate kFirstDay{2026, 5, 1};

// The bet count is taken from the numbers, so the costs in the rows agree with the list. Five rows
// from kFirstDay give row n the date of n May, so after 5 May the whole plan is past.
PlanRecord planRecord(std::vector<std::string> numbers, const char* firstIssue = "2026115",
                      const char* firstMultiple = "2") {
  PlanRecord record;
  record.parameters.texts[kFieldBetCount] = std::to_string(numbers.size());
  record.parameters.texts[kFieldFirstIssue] = firstIssue;
  record.parameters.texts[kFieldFirstMultiple] = firstMultiple;
  record.parameters.texts[kFieldIssueCount] = "5";
  record.rows = calculatePlan(record.parameters, {}, kFirstDay).value().cellTexts();
  record.numbers = std::move(numbers);
  return record;
}

// Builds the panel by hand, without a plan file. Recolouring comes last because it works on the
// filled table and numbers; it also gives the numbers the plan's multiple, since numbersGridOf
// gets bare numbers.
PlanPanel shownPlan(const PlanRecord& record, std::string name, const PlanClock& clock) {
  PlanPanel panel;
  panel.list = {{std::move(name), false}};
  panel.currentEntry = 0;
  panel.parameters = record.parameters;
  panel.table = PlanTable::fromCells(record.rows);
  panel.numbers = numbersGridOf(record.numbers);
  recolourPlanPanel(panel, clock);
  return panel;
}

// The final CR LF leaves one empty piece after the split, which is checked and removed. Empty
// lines inside the text stay.
std::vector<std::string> lines(const std::string& text) {
  auto result = splitCrLf(text);
  EXPECT_TRUE(!result.empty() && result.back().empty()) << "every line ends in CR LF";
  result.pop_back();
  return result;
}

TEST(CurrentOrder, SortsByMultipleLeavesOutZeroAndRoundsTheSum) {
  const std::vector<std::string> numbers = {"012", "123", "234", "345", "456", "567", "678"};
  // 2026-05-02 after its draw: the coming issue is row 3 (2026-05-03, 2026117).
  PlanPanel panel = shownPlan(planRecord(numbers), "●和值→12", {{2026, 5, 2}, "2026116"});
  EXPECT_EQ(panel.numbers[0].multiple, "2");
  // 123 moves to the front with 5, 345 drops out with 0, and the other five keep their order at
  // multiple 2. The sum is 10 + 5 x 4 = 30.
  ASSERT_TRUE(setNumberMultiple(panel, 1, "5"));
  ASSERT_TRUE(setNumberMultiple(panel, 3, "0"));
  const PlanOrder order = orderCurrentPlan(panel, "2026/5/2");
  ASSERT_FALSE(order.outcome.refused) << order.outcome.message;
  EXPECT_EQ(order.outcome.cue, SoundCue::Ok);
  const std::string ten(10, ' ');
  // An empty line follows after five numbers. The ten spaces match the label 号码倍数：, whose five
  // characters are two columns wide each.
  EXPECT_EQ(lines(order.text), (std::vector<std::string>{
                                   "购买彩种：中国福利彩票3D",
                                   "购买期号：第2026117期",
                                   "开奖日期：2026年05月03日",
                                   "投注形式：●直选",
                                   "号码倍数：123  5倍×2元/倍= 10 元",
                                   ten + "012  2倍×2元/倍= 4 元",
                                   ten + "234  2倍×2元/倍= 4 元",
                                   ten + "456  2倍×2元/倍= 4 元",
                                   ten + "567  2倍×2元/倍= 4 元",
                                   "",
                                   ten + "678  2倍×2元/倍= 4 元",
                                   "本期投资：30 元",
                                   "委托时间：2026/5/2",
                               }));
  // The panel's own grid is sorted too, not just the text, so row indexes taken before the order
  // may now point to other numbers.
  EXPECT_EQ(panel.numbers[0].number, "123");
}

TEST(CurrentOrder, GroupPlanFractionalMultiplesAndRefusals) {
  PlanPanel panel = shownPlan(planRecord({"001", "002"}), "◎组三→全部", {kFirstDay, ""});
  ASSERT_TRUE(setNumberMultiple(panel, 0, "1.5"));
  ASSERT_TRUE(setNumberMultiple(panel, 1, "1.5"));
  // A multiple that is no number is the core's refusal, and changes nothing.
  for (const char* bad : {"abc", "1.5.1", "-2", ""}) {
    const Outcome refused = setNumberMultiple(panel, 0, bad);
    EXPECT_TRUE(refused.refused) << bad;
    EXPECT_EQ(refused.message, kBadMultipleMessage) << bad;
  }
  EXPECT_EQ(panel.numbers[0].multiple, "1.5");
  const auto text = lines(orderCurrentPlan(panel, "2026/5/1").text);
  EXPECT_EQ(text[3], "投注形式：◎组选");
  EXPECT_EQ(text[4], "号码倍数：001  1.5倍×2元/倍= 3 元");
  // 1.5 rounds to 2, then 2 + 1.5 to 4: the sum is kept whole at each step.
  EXPECT_EQ(text[6], "本期投资：8 元");

  // Every issue drawn: nothing to buy.
  recolourPlanPanel(panel, {{2026, 6, 1}, ""});
  EXPECT_EQ(orderCurrentPlan(panel, "x").outcome.message, kAllIssuesPastMessage);
  // No plan in the table.
  panel.table = PlanTable::withOneEmptyRow();
  const PlanOrder refused = orderCurrentPlan(panel, "x");
  EXPECT_EQ(refused.outcome.cue, SoundCue::Error);
  EXPECT_EQ(refused.outcome.message, kNoPlanShownMessage);
  EXPECT_TRUE(refused.text.empty());
}

TEST(OrderNumberLines, BlockLayoutBehindTenSpaces) {
  std::vector<std::string> numbers;
  // Zero-filled texts 000 to 052, so that a number's value is also its place in the list.
  for (int i = 0; i < 53; ++i) {
    std::string number = std::to_string(i);
    numbers.push_back(std::string(3 - number.size(), '0') + number);
  }
  // A block holds 50 numbers in five lines of ten, filled down the columns: place n of a block is
  // in line n % 5 and column n / 5. Two spaces part the fifth and sixth columns, so a line has 10
  // + 19 + 2 + 19 = 50 characters.
  const auto result = orderNumberLines(numbers);
  // Block 1 fills five lines; block 2 holds three numbers in its first three
  // line places; the empty places after them are not written, nor is an empty
  // line after the last place.
  ASSERT_EQ(result.size(), 9u);
  EXPECT_EQ(result[0], "          000 005 010 015 020  025 030 035 040 045");
  EXPECT_EQ(result[0].size(), 50u);
  EXPECT_EQ(result[5], "");
  EXPECT_EQ(result[6], "          050                                     ");
  EXPECT_EQ(result[8].substr(10, 3), "052");
  EXPECT_TRUE(orderNumberLines({}).empty());
}

// A plan file's numbers may hold any characters: they are cut and laid out
// by characters, never inside one.
TEST(OrderNumberLines, NumbersOfOtherCharactersStayWhole) {
  // The second literal is split before the 9 because a hex escape takes in all hex digits that
  // follow it. A place is three characters wide, so １２３４ loses its last one.
  const std::vector<std::string> numbers = {"１２３４",
                                            "0\xEF\xBF\xBD"
                                            "9",
                                            "12", "789", "é"};
  const auto lines = orderNumberLines(numbers);
  ASSERT_EQ(lines.size(), 5u);
  // Padding counts characters, not bytes or screen columns: 3 + 37 fill the 40 places after the
  // indent, full-width or not.
  EXPECT_EQ(lines[0], "          １２３" + std::string(37, ' '));
  EXPECT_EQ(lines[1],
            "          0\xEF\xBF\xBD"
            "9" +
                std::string(37, ' '));
  for (const std::string& line : lines) EXPECT_TRUE(isValidUtf8(line)) << line;
  const auto mixed = orderNumberLines({"123", "456", "789", "012", "345", "６７８"});
  EXPECT_EQ(mixed[0], "          123 ６７８" + std::string(33, ' '));
}

TEST(AllOrder, FirstAndThirdPlansWithTheirNumbersParts) {
  testing::TempFolder folder;
  const auto file = folder / "jh.cptz";
  ASSERT_TRUE(storePlan(file, "●复式组六→0123", planRecord({"012", "013", "021"})));
  ASSERT_TRUE(storePlan(file, "◎跨度→5", planRecord({"005", "016"})));
  ASSERT_TRUE(storePlan(file, "◎和值→3", planRecord({"003", "012"}, "2026115", "3")));
  ASSERT_TRUE(storePlan(file, "●和值→12", planRecord({"039"})));
  PlanPanel panel;
  openPlanPanel(panel, file);
  // The list follows the order in the file. Positions 0 and 2 become 第1单 and 第3单: orders are
  // numbered by place in the list, not counted up among the checked plans.
  panel.list[0].checked = true;
  panel.list[2].checked = true;
  // Issue 2026115 is already drawn, so both orders are for row 2 of their plans, 2 May and issue
  // 2026116.
  const PlanOrder order = orderCheckedPlans(panel, {kFirstDay, "2026115"}, file);
  ASSERT_EQ(order.outcome.cue, SoundCue::Ok);
  const std::string ten(10, ' ');
  // The compound plan (复式) shows the digits from its name and no number list; the other plan lists
  // its numbers in the block layout. The sums are 2 x 3 x 2 = 12 and 3 x 2 x 2 = 12, together 24.
  EXPECT_EQ(lines(order.text), (std::vector<std::string>{"【第1单】",
                                                         "购买彩种：中国福利彩票3D",
                                                         "计划名称：●复式组六→0123",
                                                         "购买期号：第2026116期",
                                                         "开奖日期：2026年05月02日",
                                                         "购买号码：●直选复式 0123 共3注",
                                                         "购买倍数：2倍",
                                                         "本单投资：2倍×3注×2元/注= 12 元",
                                                         "",
                                                         "【第3单】",
                                                         "购买彩种：中国福利彩票3D",
                                                         "计划名称：◎和值→3",
                                                         "购买期号：第2026116期",
                                                         "开奖日期：2026年05月02日",
                                                         "购买号码：◎组选 共2注，即：",
                                                         ten + "003" + std::string(37, ' '),
                                                         ten + "012" + std::string(37, ' '),
                                                         "购买倍数：3倍",
                                                         "本单投资：3倍×2注×2元/注= 12 元",
                                                         "",
                                                         "€合计投资：24元"}));
  // The last plan processed stays in the panel.
  EXPECT_EQ(panel.currentEntry, 2u);
  EXPECT_EQ(panel.numbers[0].number, "003");
}

TEST(AllOrder, SkipsAllPastPlansAndRefusesAnEmptyList) {
  testing::TempFolder folder;
  const auto file = folder / "jh.cptz";
  PlanPanel panel;
  EXPECT_EQ(orderCheckedPlans(panel, {kFirstDay, ""}, file).outcome.message, kNoPlanListedMessage);
  ASSERT_TRUE(storePlan(file, "●位码→1-2-3", planRecord({"123"})));
  openPlanPanel(panel, file);
  // Listed but none checked: nothing to buy, said instead of a zero total.
  const PlanOrder unchecked = orderCheckedPlans(panel, {kFirstDay, ""}, file);
  EXPECT_TRUE(unchecked.outcome.refused);
  EXPECT_EQ(unchecked.outcome.cue, SoundCue::Error);
  EXPECT_EQ(unchecked.outcome.message, kNoPlanCheckedMessage);
  EXPECT_TRUE(unchecked.text.empty());
  panel.list[0].checked = true;
  // By 1 July all five rows are past. A plan is checked, so a text is still made, with the total
  // alone and no order in it.
  EXPECT_EQ(lines(orderCheckedPlans(panel, {{2026, 7, 1}, ""}, file).text),
            std::vector<std::string>{"€合计投资：0元"});
  const auto text = lines(orderCheckedPlans(panel, {kFirstDay, ""}, file).text);
  // This kind of plan is also written by the part of its name after the arrow.
  EXPECT_EQ(text[5], "购买号码：●直选 1-2-3 共1注");
}

TEST(OrderFiles, WritesGbkTextAndRichText) {
  testing::TempFolder folder;
  const ProgramFolder program(folder.path());
  ASSERT_TRUE(program.createDataFolders());
  ASSERT_TRUE(writeOrderFiles(program, "€合计投资：0元\r\n"));
  // 0x80 is the euro sign in Windows code page 936. The literal is split before the 0 because the
  // hex escape would otherwise take it in.
  EXPECT_EQ(testing::readBytes(program.reportTextFile()),
            "\x80\xBA\xCF\xBC\xC6\xCD\xB6\xD7\xCA\xA3\xBA"
            "0\xD4\xAA\r\n");
  const std::string rtf = testing::readBytes(program.reportRtfFile());
  EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
  // RTF gives a character by its decimal code, 8364 for U+20AC, followed by a question mark (0x3f)
  // for readers without Unicode.
  EXPECT_NE(rtf.find("\\u8364\\'3f"), std::string::npos);  // the euro sign
}

TEST(OrderDateText, ReplacesTheSeparators) {
  EXPECT_EQ(orderDateText("2024-05-01"), "2024年05月01日");
}

}  // namespace
}  // namespace tolvane
