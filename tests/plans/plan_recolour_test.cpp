/*
 * Builds plan tables in memory, recolours or edits them, and checks the cells and styles that
 * result. Recolouring takes a table, a numbers grid, today's date and the last drawn issue; it
 * changes the table and the grid in place and returns the coming row and the row to scroll to.
 * Editing rewrites issues or dates from one row down, or refuses and leaves the cell texts as they
 * were. Indexes count from 0, while the banding and the row numbers in the remarks count from 1.
 */
#include "plans/plan_recolour.h"

#include <gtest/gtest.h>

#include "plans/plan_calculator.h"
#include "plans/plan_edits.h"

namespace tolvane {
namespace {

// Each row is one day and one issue after the row above, so a date and an issue can point at the
// same row.
PlanTable defaultPlan(CalendarDate first, const char* firstIssue = "2026066", int issues = 60) {
  PlanParameters parameters;
  parameters.texts[kFieldFirstIssue] = firstIssue;
  parameters.texts[kFieldIssueCount] = std::to_string(issues);
  return calculatePlan(parameters, {}, first).value();
}

Rgb background(const PlanTable& table, size_t index, size_t column = 0) {
  // A cell without a background reads as 0x123456, so callers compare plain colours and need no
  // check for a missing one.
  return table.row(index).styles[column].background.value_or(0x123456);
}

TEST(PlanRecolour, BandsEvenRowsAndFlipsThemAtEachChangeOfMultiple) {
  PlanTable table = defaultPlan({2026, 3, 10});  // multiples 1, 2 (row 33), 3, 4
  PlanNumbersGrid numbers = numbersGridOf({"123", "456"});
  // Today is the first row's date and the drawn issue is the one before it, so no row is past and
  // the bands cover the whole table.
  const PlanRecolouring result = recolourPlanTable(table, numbers, {{2026, 3, 10}, "2026065"});
  EXPECT_EQ(background(table, 31), kPlanRowYellow);
  EXPECT_EQ(background(table, 33), kPlanRowGreen);
  size_t changes = 0;
  for (size_t index = 0; index < table.rowCount(); ++index) {
    const size_t i = index + 1;
    if (index > 0 &&
        table.row(index).cells[kPlanMultiple] != table.row(index - 1).cells[kPlanMultiple]) {
      ++changes;
    }
    Rgb expected = kPlanRowWhite;
    // The parity of the changes picks the band: row 32 has seen none and is yellow, row 34 has
    // seen one and is green, and the third multiple is yellow again.
    if (i % 2 == 0) expected = changes % 2 == 1 ? kPlanRowGreen : kPlanRowYellow;
    for (size_t column = 0; column < kPlanColumnCount; ++column) {
      EXPECT_EQ(background(table, index, column), expected) << "row " << i << " col " << column;
    }
  }
  EXPECT_EQ(changes, 3u);
  EXPECT_EQ(result.topRow, 1u);
  EXPECT_EQ(result.comingRow, 0u);
  EXPECT_EQ(numbers, (PlanNumbersGrid{{"123", "1"}, {"456", "1"}}));
}

TEST(PlanRecolour, PastRowsAreGreyAndTheComingIssueSetsTheMultiples) {
  PlanTable table = defaultPlan({2026, 1, 1});
  PlanNumbersGrid numbers = numbersGridOf({"123"});
  // 2026-02-03 is row 34 (multiple 2); its issue 2026099 has been drawn.
  const PlanRecolouring result = recolourPlanTable(table, numbers, {{2026, 2, 3}, "2026099"});
  // Rows 1 to 33 are dated before today. Row 34 is dated today but is past as well, because its
  // issue, 2026066 + 33 = 2026099, is the drawn one.
  for (size_t index = 0; index < 34; ++index)
    EXPECT_EQ(background(table, index), kPastRowBackground);
  EXPECT_NE(background(table, 34), kPastRowBackground);
  EXPECT_EQ(result.comingRow, 34u);
  // The expected scroll rows fit the count of past rows less ten, but not below 1: 34 gives 24, 60
  // gives 50 and 4 gives 1.
  EXPECT_EQ(result.topRow, 24u);
  EXPECT_EQ(comingIssueRow(table), 34u);
  EXPECT_EQ(numbers[0].multiple, "2");

  // Before the draw the same row stays open.
  recolourPlanTable(table, numbers, {{2026, 2, 3}, "2026098"});
  // comingIssueRow gets only the table, so it answers from what the last recolouring left there; a
  // new run must reopen a row that an earlier one greyed.
  EXPECT_EQ(comingIssueRow(table), 33u);
  // Every row past: no coming issue; the scroll keeps ten past rows above.
  EXPECT_EQ(recolourPlanTable(table, numbers, {{2027, 1, 1}, ""}).topRow, 50u);
  EXPECT_FALSE(comingIssueRow(table));
  // A few past rows scroll to the top.
  EXPECT_EQ(recolourPlanTable(table, numbers, {{2026, 1, 5}, ""}).topRow, 1u);
}

TEST(PlanRecolour, ProfitColumnsFollowTheSignAndMoneyColumnsAreFixed) {
  PlanTable table =
      PlanTable::fromCells({{"2026-03-10", "1", "1", "16", "32", "1040", "32", "1008", "3150.00%"},
                            {"2026-03-11", "2", "1", "16", "32", "1040", "1056", "-16", "-1.52%"},
                            {"2026-03-12", "3", "1", "16", "32", "1040", "1040", "0", "0.00%"}});
  PlanNumbersGrid numbers;
  recolourPlanTable(table, numbers, {{2026, 3, 10}, ""});
  // The net profits are 1008, -16 and 0: a gain is red, and breaking even is blue like a loss.
  const Rgb expected[] = {kPlanTextRed, kPlanTextBlue, kPlanTextBlue};
  for (size_t index = 0; index < 3; ++index) {
    const auto& styles = table.row(index).styles;
    EXPECT_EQ(styles[kPlanNetProfit].foreground, expected[index]);
    EXPECT_EQ(styles[kPlanReturnRate].foreground, expected[index]);
    EXPECT_EQ(styles[kPlanCost].foreground, kPlanTextBlue);
    EXPECT_EQ(styles[kPlanCumulativeCost].foreground, kPlanTextBlue);
    EXPECT_EQ(styles[kPlanPrize].foreground, kPlanTextRed);
  }
}

TEST(PlanEdits, IssuesNeedSevenCharactersAndRenumberFromTheRow) {
  PlanTable table = defaultPlan({2026, 3, 10}, "2026066", 8);
  const PlanTable before = table;
  // Length counts characters, not bytes: the last answer has 6 characters in 8 bytes.
  for (const char* answer : {"", "202607", "20260700", "2026年0"}) {
    EXPECT_EQ(renumberPlanIssues(table, 4, answer).message, kBadIssueAnswerMessage) << answer;
  }
  EXPECT_EQ(table.cellTexts(), before.cellTexts());
  // Eight rows end at index 7, so index 8 is refused even though the answer itself is well formed.
  const Outcome noRow = renumberPlanIssues(table, 8, "2026100");
  EXPECT_TRUE(noRow.refused);
  EXPECT_EQ(noRow.message, kNoPlanToEditMessage);
  EXPECT_EQ(redatePlanRows(table, 8, "2026-03-01").message, kNoPlanToEditMessage);
  EXPECT_EQ(table.cellTexts(), before.cellTexts());
  ASSERT_TRUE(renumberPlanIssues(table, 4, "2026100"));
  EXPECT_EQ(table.row(3).cells[kPlanIssue], "2026069");
  EXPECT_EQ(table.row(4).cells[kPlanIssue], "2026100");
  EXPECT_EQ(table.row(7).cells[kPlanIssue], "2026103");
  // The answer's number goes in as a plain number.
  ASSERT_TRUE(renumberPlanIssues(table, 6, "0000123"));
  EXPECT_EQ(table.row(7).cells[kPlanIssue], "124");
}

TEST(PlanEdits, DatesNeedTenCharactersAndRunOnOverLeapDays) {
  PlanTable table = defaultPlan({2026, 3, 10}, "2026066", 5);
  const PlanTable before = table;
  const Outcome refused = redatePlanRows(table, 1, "2024-2-28");
  EXPECT_TRUE(refused.refused);
  EXPECT_EQ(refused.cue, SoundCue::Error);
  EXPECT_EQ(refused.message, kBadDateAnswerMessage);
  EXPECT_EQ(table.cellTexts(), before.cellTexts());
  // The new date may lie before the date of row 0; the rows above the edited one are not consulted
  // or changed.
  ASSERT_TRUE(redatePlanRows(table, 1, "2024-02-28"));
  EXPECT_EQ(table.row(0).cells[kPlanDate], "2026-03-10");
  EXPECT_EQ(table.row(1).cells[kPlanDate], "2024-02-28");
  EXPECT_EQ(table.row(2).cells[kPlanDate], "2024-02-29");
  EXPECT_EQ(table.row(3).cells[kPlanDate], "2024-03-01");
}

}  // namespace
}  // namespace tolvane
