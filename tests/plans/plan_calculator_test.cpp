/*
 * Checks the plan calculator from the outside: the tests change a few fields of the default
 * parameters, run the calculation and read the resulting table by its cell texts. Expected numbers
 * follow from the defaults, where 16 bets at price 2 cost 32 and bring a prize of 1040 at multiple
 * 1. The multiple of a row is raised until the checked profit condition holds, and some tests
 * recompute that condition from the cells. Appending feeds an earlier table back in, so date,
 * issue, cost and row number must run on across two calls.
 */
#include "plans/plan_calculator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "plans/plan_text.h"

namespace tolvane {
namespace {

constexpr CalendarDate kToday{2026, 3, 10};

// EXPECT is used because ASSERT cannot leave a function that returns a value. After a failed
// calculation the test goes on with current, an empty table unless the caller passed one.
PlanTable makeTable(const PlanParameters& parameters, const PlanTable& current = {}) {
  const Result<PlanTable> calculation = calculatePlan(parameters, current, kToday);
  EXPECT_TRUE(calculation.ok()) << calculation.message();
  return calculation.valueOr(current);
}

// Reads the printed text back, so the checks run on what the table shows and not on the
// calculator's inner values.
double cell(const PlanTable& table, size_t row, PlanColumn column) {
  return leadingNumber(table.row(row).cells[column]);
}

TEST(PlanCalculator, DefaultPlanFirstRaisesTheMultipleAtRow33) {
  PlanParameters parameters;
  parameters.texts[kFieldFirstIssue] = "2026066";
  const PlanTable table = makeTable(parameters);
  ASSERT_EQ(table.rowCount(), 60u);
  EXPECT_EQ(table.row(0).cells, (PlanRowCells{"2026-03-10", "2026066", "1", "16", "32", "1040",
                                              "32", "1008", "3150.00%"}));
  // Row 32 has spent 32 x 32 = 1024 and still gains 16. In row 33 multiple 1 would bring the cost
  // to 1056, above the prize of 1040, so the multiple goes to 2: cost 1024 + 64 = 1088 against a
  // prize of 2080.
  EXPECT_EQ(table.row(31).cells[kPlanMultiple], "1");
  EXPECT_EQ(table.row(31).cells[kPlanCumulativeCost], "1024");
  EXPECT_EQ(table.row(32).cells[kPlanMultiple], "2");
  EXPECT_EQ(table.row(32).cells[kPlanBets], "32");
  EXPECT_EQ(table.row(32).cells[kPlanCumulativeCost], "1088");
  EXPECT_EQ(table.row(59).cells[kPlanIssue], "2026125");
  for (size_t i = 1; i < table.rowCount(); ++i) {
    EXPECT_GE(cell(table, i, kPlanMultiple), cell(table, i - 1, kPlanMultiple));  // never lowered
    EXPECT_GE(cell(table, i, kPlanNetProfit), 0) << "row " << i + 1;
  }
}

TEST(PlanCalculator, PerIssueProfitTargetGrowsWithTheRowNumber) {
  PlanParameters parameters;
  parameters.returnRateChecked = false;
  parameters.perIssueChecked = true;
  const PlanTable table = makeTable(parameters);
  double before = 0;
  for (size_t index = 0; index < table.rowCount(); ++index) {
    const double i = static_cast<double>(index + 1);
    const double m = cell(table, index, kPlanMultiple);
    // Multiple 1 is enough up to row 24 (1040 - 768 = 272, target 240). In row 25 it gives 240
    // against a target of 250, so multiple 2 is needed.
    EXPECT_GE(m * 1040 - before - 32 * m, 10 * i) << "row " << i;
    // One multiple less must miss the target, which proves that the smallest fitting value was
    // chosen. At the starting value 1 there is nothing lower to compare.
    if (m > 1) {
      EXPECT_LT((m - 1) * 1040 - before - 32 * (m - 1), 10 * i) << "row " << i;
    }
    before = cell(table, index, kPlanCumulativeCost);
  }
}

TEST(PlanCalculator, UnreachableTargetLeavesTheMultipleJustAboveTheCeiling) {
  PlanParameters parameters;
  parameters.returnRateChecked = false;
  parameters.netProfitChecked = true;
  parameters.texts[kFieldNetProfit] = "1e9";
  parameters.texts[kFieldIssueCount] = "3";
  const PlanTable table = makeTable(parameters);
  // In row 1 each multiple gains 1008, so the target would take close to a million of them. The
  // search ends once it has passed 20000; the calculation still succeeds and the later rows keep
  // 20001.
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(table.row(i).cells[kPlanMultiple], "20001");
}

// Values that would print as "inf", as hundreds of digits, as a negative
// issue or as a five-digit year are refused before anything is computed.
TEST(PlanCalculator, ValuesOutOfRangeAreRefused) {
  const struct {
    PlanField field;
    const char* text;
  } cases[] = {{kFieldBetCount, "1e308"}, {kFieldPrize, "1e308"},        {kFieldPrice, "-1e10"},
               {kFieldFirstIssue, "-1"},  {kFieldFirstIssue, "9999999"}, {kFieldStep, "1e300"}};
  // The first issue 9999999 has seven digits itself, but with the default 60 rows the last issue
  // would be 10000058. A negative price gets the range message, while a price of 0 counts as no
  // price given.
  for (const auto& c : cases) {
    PlanParameters parameters;
    parameters.texts[c.field] = c.text;
    const Result<PlanTable> calculation = calculatePlan(parameters, PlanTable{}, kToday);
    ASSERT_FALSE(calculation.ok()) << c.text;
    EXPECT_EQ(calculation.outcome().cue, SoundCue::Error);
    // The message is searched and not compared whole, because other words may stand in front of
    // the shared text, as in the date case below.
    EXPECT_NE(calculation.message().find(kOutOfRangeMessage), std::string::npos);
  }
  PlanParameters late;
  // Row 31 falls on 9999-12-31, so row 32 would need a five-digit year.
  const Result<PlanTable> dates = calculatePlan(late, PlanTable{}, CalendarDate{9999, 12, 1});
  ASSERT_FALSE(dates.ok());
  EXPECT_EQ(dates.message(), "日期" + std::string(kOutOfRangeMessage));
}

TEST(PlanCalculator, TinyStepStillFindsTheSmallestMultipleQuickly) {
  PlanParameters parameters;
  parameters.returnRateChecked = false;
  parameters.netProfitChecked = true;
  parameters.texts[kFieldNetProfit] = "5000";
  parameters.texts[kFieldStep] = "0.001";
  parameters.texts[kFieldIssueCount] = "2";
  const PlanTable table = makeTable(parameters);
  const double m = cell(table, 0, kPlanMultiple);
  // 5000 / 1008 is about 4.9603, so steps of 0.001 must end at 4.961: 4.960 gives 4999.68 and
  // 4.961 gives 5000.688.
  EXPECT_GE(m * 1008, 5000);
  EXPECT_LT((m - 0.001) * 1008, 5000);
  EXPECT_EQ(table.row(0).cells[kPlanMultiple], "4.961");
}

TEST(PlanCalculator, NoConditionKeepsTheFirstMultipleAndZeroCostShowsZeroRate) {
  PlanParameters parameters;
  parameters.returnRateChecked = false;
  parameters.texts[kFieldFirstMultiple] = "0";
  parameters.texts[kFieldIssueCount] = "2";
  const PlanTable table = makeTable(parameters);
  // Nothing raises the multiple, so the row costs nothing and its rate would be 0 / 0, shown as
  // 0.00%. Without a first issue the numbering starts at 0000000, so row 2 has 0000001.
  EXPECT_EQ(table.row(1).cells,
            (PlanRowCells{"2026-03-11", "0000001", "0", "0", "0", "0", "0", "0", "0.00%"}));
}

TEST(PlanCalculator, ZeroFirstMultipleWithReturnRateRisesToTheStep) {
  PlanParameters parameters;
  parameters.texts[kFieldFirstMultiple] = "0";
  parameters.texts[kFieldIssueCount] = "1";
  // At multiple 0 there is neither cost nor gain, which does not meet the return-rate condition.
  EXPECT_EQ(makeTable(parameters).row(0).cells[kPlanMultiple], "1");
}

TEST(PlanCalculator, FractionalPriceGivesFractionalTexts) {
  PlanParameters parameters;
  parameters.texts[kFieldPrice] = "0.5";
  parameters.texts[kFieldFirstMultiple] = "3";
  parameters.texts[kFieldIssueCount] = "1";
  // 48 bets at 0.5 cost 24; the prize is 3 x 1040 = 3120, the gain 3096, and 3096 / 24 = 129
  // prints as 12900.00%.
  EXPECT_EQ(
      makeTable(parameters).row(0).cells,
      (PlanRowCells{"2026-03-10", "0000000", "3", "48", "24", "3120", "24", "3096", "12900.00%"}));
}

TEST(PlanCalculator, DatesRunOverLeapDaysAndIssuesRunOnPastTheYear) {
  PlanParameters parameters;
  parameters.texts[kFieldFirstIssue] = "2024360";
  parameters.texts[kFieldIssueCount] = "10";
  const struct {
    CalendarDate today;
    const char* third;
  } cases[] = {{{2024, 2, 28}, "2024-03-01"}, {{2023, 2, 28}, "2023-03-02"}};
  for (const auto& c : cases) {
    const PlanTable table = calculatePlan(parameters, {}, c.today).value();
    EXPECT_EQ(table.row(2).cells[kPlanDate], c.third);
    // Issues count up as plain numbers: 2024360 + 9 is 2024369, with no jump to a 2025 issue.
    EXPECT_EQ(table.row(9).cells[kPlanIssue], "2024369");
  }
  EXPECT_EQ(calculatePlan(parameters, {}, {2024, 2, 28}).value().row(1).cells[kPlanDate],
            "2024-02-29");
}

TEST(PlanCalculator, AppendContinuesDateIssueCostAndRowNumber) {
  PlanParameters parameters;
  parameters.texts[kFieldFirstIssue] = "2026364";
  parameters.texts[kFieldIssueCount] = "2";
  parameters.returnRateChecked = false;
  parameters.perIssueChecked = true;
  PlanTable first = calculatePlan(parameters, {}, {2026, 12, 30}).value();
  parameters.appendChecked = true;
  parameters.texts[kFieldIssueCount] = "40";
  // makeTable passes kToday and the parameters still name 2026364, yet neither is used: date and
  // issue go on from the last row, 2026-12-31 and 2026365.
  const PlanTable whole = makeTable(parameters, first);
  ASSERT_EQ(whole.rowCount(), 42u);
  EXPECT_EQ(whole.row(1).cells, first.row(1).cells);
  EXPECT_EQ(whole.row(2).cells[kPlanDate], "2027-01-01");
  EXPECT_EQ(whole.row(2).cells[kPlanIssue], "2026366");

  // The same 42 rows made at once give the same table: the cumulative cost
  // and the row number of the per-issue target run on.
  parameters.appendChecked = false;
  parameters.texts[kFieldIssueCount] = "42";
  EXPECT_EQ(calculatePlan(parameters, {}, {2026, 12, 30}).value().cellTexts(), whole.cellTexts());
}

TEST(PlanCalculator, ChecksInOrderWithTheirMessages) {
  const struct {
    size_t field;
    const char* text;
    std::string_view message;
  } cases[] = {{kFieldBetCount, "", kNoBetCountMessage},
               {kFieldStep, "abc", kNoStepMessage},
               {kFieldStep, "-1", kNoStepMessage},
               {kFieldPrice, "0", kNoPriceMessage},
               {kFieldIssueCount, "0", kNoIssueCountMessage},
               {kFieldIssueCount, "0.5", kNoIssueCountMessage},
               {kFieldIssueCount, "-3", kNoIssueCountMessage},
               {kFieldIssueCount, "1e9", kTooManyIssuesMessage},
               {kFieldPrize, "", kNoPrizeMessage}};
  for (const auto& c : cases) {
    PlanParameters parameters;
    parameters.texts[c.field] = c.text;
    EXPECT_EQ(calculatePlan(parameters, {}, kToday).message(), std::string(c.message)) << c.text;
  }
  // Appending without a plan is checked first, even before an empty count.
  PlanParameters parameters;
  parameters.appendChecked = true;
  parameters.texts[kFieldBetCount] = "";
  // A table of one empty row does not count as a plan, so there is nothing to append to.
  EXPECT_EQ(calculatePlan(parameters, PlanTable::withOneEmptyRow(), kToday).message(),
            std::string(kAppendNeedsPlanMessage));
  // Every check passes in order: an empty count wins over an empty prize.
  parameters.appendChecked = false;
  parameters.texts[kFieldPrize] = "";
  EXPECT_EQ(calculatePlan(parameters, {}, kToday).message(), std::string(kNoBetCountMessage));
}

TEST(PlanCalculator, IssueTexts) {
  EXPECT_EQ(sevenDigitIssue(0), "0000000");
  EXPECT_EQ(sevenDigitIssue(2026001), "2026001");
  EXPECT_EQ(sevenDigitIssue(12345678), "12345678");
}

}  // namespace
}  // namespace tolvane
