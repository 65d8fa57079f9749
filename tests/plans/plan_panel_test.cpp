/*
 * Follows the plan panel through its use: a slip fills parameters and numbers, making a plan
 * stores it and makes it current, opening lists the stored plans, and viewing loads one back.
 * Edits of issues and dates go through to the file at once, but are accepted just while the table
 * holds a plan that is stored there. Being current in the list is not enough for that, because
 * showing another slip empties the table and leaves the list alone. Several tests compare the
 * file's text before and after to show that a refused edit wrote nothing new.
 */
#include "plans/plan_panel.h"

#include <gtest/gtest.h>

#include "files/text_file.h"
#include "plans/plan_edits.h"
#include "support/temp_folder.h"

namespace tolvane {
namespace {

// The bet count 3 stands in the amount line, and the numbers follow the closing rule. They are not
// in ascending order, so the tests can see them being sorted.
constexpr std::string_view kStraightSlip =
    "中国福利彩票3D投注单\r\n==============================\r\n投注彩种：中国福利彩票3D\r\n"
    "投注期号：第2026050期\r\n投注项目：●和值→12\r\n投注方式：直选\r\n"
    "投注金额：3注×2元/注=6元\r\n投单制作：x\r\n技术支持：中国福利彩票3DTolvane\r\n"
    "制单时间：2026/2/18\r\n==============================\r\n"
    "129 039 138                             \r\n\r\n";

// The last drawn issue is the one just before 2026050, so a plan made from a slip of that issue
// starts with a draw still to come.
const PlanClock kClock{{2026, 2, 19}, "2026049"};

TEST(PlanPanel, ShowingASlipFillsTheParametersAndNumbers) {
  PlanPanel panel;
  // State left by an earlier plan: a filled table, an enabled order and a tool tip naming that
  // plan. A new slip has to reset all three, or they would seem to belong to it.
  panel.table = PlanTable::fromCells({{"2026-01-01", "1"}});
  panel.currentOrderEnabled = true;
  panel.currentOrderToolTip = "“●和值→3”计划按当前选择的各号码倍数进行投资";
  showSlipInPlanPanel(panel, "2026050期●和值→12", kStraightSlip);
  EXPECT_EQ(panel.currentOrderToolTip, kDefaultCurrentOrderToolTip);
  EXPECT_EQ(panel.parameters.texts[kFieldBetCount], "3");
  EXPECT_EQ(panel.parameters.texts[kFieldPrize], "1040");
  EXPECT_EQ(panel.parameters.texts[kFieldFirstIssue], "2026050");
  EXPECT_EQ(panel.numbers, (PlanNumbersGrid{{"039", "1"}, {"129", "1"}, {"138", "1"}}));
  // The table falls back to one empty row, not to none, and that row does not count as a plan.
  EXPECT_FALSE(panel.table.holdsPlan());
  EXPECT_EQ(panel.table.rowCount(), 1u);
  EXPECT_TRUE(panel.makeEnabled);
  EXPECT_FALSE(panel.currentOrderEnabled);

  // Any slip without "●" counts as a group slip for the prize.
  showSlipInPlanPanel(panel, "2026050期优选单-1", "实际投注：5注");
  EXPECT_EQ(panel.parameters.texts[kFieldPrize], "173");
  // This text has no amount line, so the count comes from the label 实际投注 instead.
  EXPECT_EQ(panel.parameters.texts[kFieldBetCount], "5");
}

TEST(PlanPanel, NumbersAreOrderedAlikeWithOrWithoutAStrayCharacter) {
  // Plain digits are ordered by counting, anything else by sorting texts;
  // both give the order of the texts, duplicates kept.
  const std::string plain = "==\r\n500 007 500 999 000 1";
  const std::string stray = plain + "国";
  PlanPanel counted, sorted;
  showSlipInPlanPanel(counted, "2026050期●x", plain);
  showSlipInPlanPanel(sorted, "2026050期●x", stray);
  const PlanNumbersGrid expected = {
      {"000", "1"}, {"007", "1"}, {"500", "1"}, {"500", "1"}, {"999", "1"}};
  EXPECT_EQ(counted.numbers, expected);
  // The stray character makes the last piece "1国" two characters: dropped.
  EXPECT_EQ(sorted.numbers, expected);
}

TEST(PlanNumbersGrid, KeepsRowsOfAnyLengthAndMultiple) {
  PlanNumbersGrid grid;
  // The third argument is a repeat count. It makes two separate rows, so setting the multiple of
  // row 0 leaves its twin at 1.
  grid.add("123", "1", 2);
  grid.add("国?1", "1");  // longer in bytes
  grid.add("456", "2");
  grid.setMultiple(0, "3");
  ASSERT_EQ(grid.size(), 4u);
  EXPECT_EQ(grid[0], (PlanNumberRow{"123", "3"}));
  EXPECT_EQ(grid[1], (PlanNumberRow{"123", "1"}));
  EXPECT_EQ(grid[2], (PlanNumberRow{"国?1", "1"}));
  EXPECT_EQ(grid[3], (PlanNumberRow{"456", "2"}));
  // Gives a new grid in the order of the listed row indexes. The grid itself keeps its order, as
  // the check after setAllMultiples shows.
  EXPECT_EQ(grid.reordered({3, 2, 1, 0}),
            (PlanNumbersGrid{{"456", "2"}, {"国?1", "1"}, {"123", "1"}, {"123", "3"}}));
  grid.setAllMultiples("5");
  EXPECT_EQ(grid, (PlanNumbersGrid{{"123", "5"}, {"123", "5"}, {"国?1", "5"}, {"456", "5"}}));
  grid.setMultiple(4, "1");  // no such row: nothing changes, nothing thrown
  EXPECT_EQ(grid, (PlanNumbersGrid{{"123", "5"}, {"123", "5"}, {"国?1", "5"}, {"456", "5"}}));
}

TEST(PlanPanel, EditsAfterMakingAreStoredUnderTheMadePlan) {
  testing::TempFolder folder;
  const auto file = folder / "jh.cptz";
  PlanPanel panel;
  showSlipInPlanPanel(panel, "2026050期◎跨度→5", kStraightSlip);
  ASSERT_EQ(makePlan(panel, "2026050期◎跨度→5", kClock, file).cue, SoundCue::Ok);
  showSlipInPlanPanel(panel, "2026050期●和值→12", kStraightSlip);
  panel.parameters.texts[kFieldIssueCount] = "5";
  // Another plan is current in the list before making this one.
  openPlanPanel(panel, file);
  panel.currentEntry = 0;
  // Making has to move the current entry from ◎跨度→5 to the new plan; otherwise the edits below
  // would be stored under the wrong name.
  ASSERT_EQ(makePlan(panel, "2026050期●和值→12", kClock, file).cue, SoundCue::Ok);
  EXPECT_FALSE(panel.makeEnabled);
  EXPECT_EQ(panel.currentPlanName(), "●和值→12");
  ASSERT_EQ(panel.list.size(), 2u);

  EXPECT_EQ(editPlanIssues(panel, 2, "", file).cue, SoundCue::None);  // nothing typed
  ASSERT_EQ(editPlanIssues(panel, 2, "2026100", file).cue, SoundCue::Ok);
  EXPECT_EQ(loadPlan(file, "●和值→12")->rows[2][kPlanIssue], "2026100");
  // The plan that was current before is untouched and still has its default 60 rows.
  EXPECT_EQ(loadPlan(file, "◎跨度→5")->rows.size(), 60u);

  // Later rows are dated on from the edited one: 10 February in row 1 gives 14 February in row 5.
  // That day lies before the clock's 19 February, so row 1 takes the background of a past row.
  ASSERT_EQ(editPlanDates(panel, 0, "2026-02-10", kClock, file).cue, SoundCue::Ok);
  EXPECT_EQ(panel.table.row(0).styles[kPlanDate].background, kPastRowBackground);
  EXPECT_EQ(loadPlan(file, "●和值→12")->rows[4][kPlanDate], "2026-02-14");
}

TEST(PlanPanel, IssuesThatAreNotSevenDigitsAndDatesThatAreNotRealAreRefused) {
  testing::TempFolder folder;
  const auto file = folder / "jh.cptz";
  PlanPanel panel;
  showSlipInPlanPanel(panel, "2026050期●和值→12", kStraightSlip);
  panel.parameters.texts[kFieldIssueCount] = "5";
  ASSERT_EQ(makePlan(panel, "2026050期●和值→12", kClock, file).cue, SoundCue::Ok);
  // Snapshots of file and table, compared after all the refused answers, so that even a partial
  // change would show.
  const std::string stored = readWholeFile(file);
  const auto shown = panel.table.cellTexts();

  // Letters, six or eight digits, a blank inside, a sign and full-width digits all fail: an issue
  // is seven ASCII digits.
  for (const char* answer :
       {"abcdefg", "202610", "20261000", "2026 10", "-202610", "２０２６１００"}) {
    const Outcome outcome = editPlanIssues(panel, 1, answer, file);
    EXPECT_TRUE(outcome.refused) << answer;
    EXPECT_EQ(outcome.cue, SoundCue::Error) << answer;
    EXPECT_EQ(outcome.message, kBadIssueAnswerMessage) << answer;
  }
  // The form is YYYY-MM-DD and the day must exist: 2026 is no leap year and April has 30 days.
  // Nothing is trimmed, so one space at the end is enough for a refusal.
  for (const char* answer : {"abcd-ef-gh", "2026-02-29", "2026-13-01", "2026-00-10", "2026-04-31",
                             "2026/03/01", "2026-3-1", "0000-01-01", "2026-03-1x", "2026-03-01 "}) {
    const Outcome outcome = editPlanDates(panel, 1, answer, kClock, file);
    EXPECT_TRUE(outcome.refused) << answer;
    EXPECT_EQ(outcome.message, kBadDateAnswerMessage) << answer;
  }
  EXPECT_EQ(panel.table.cellTexts(), shown);
  EXPECT_EQ(readWholeFile(file), stored);

  // A leap day is a real date.
  EXPECT_EQ(editPlanDates(panel, 1, "2028-02-29", kClock, file).cue, SoundCue::Ok);
  EXPECT_EQ(loadPlan(file, "●和值→12")->rows[2][kPlanDate], "2028-03-01");
}

TEST(PlanPanel, MakingAsksBeforeReplacingThePlanOfAnotherIssue) {
  testing::TempFolder folder;
  const auto file = folder / "jh.cptz";
  PlanPanel panel;
  showSlipInPlanPanel(panel, "2026050期●和值→12", kStraightSlip);
  // An empty optional means the plan can be made without asking; here nothing is stored yet.
  EXPECT_EQ(planReplacementQuestion(panel, "2026050期●和值→12", file), std::nullopt);
  ASSERT_EQ(makePlan(panel, "2026050期●和值→12", kClock, file).cue, SoundCue::Ok);

  // The same slip again, also with other parameters: the plan is remade.
  showSlipInPlanPanel(panel, "2026050期●和值→12", kStraightSlip);
  panel.parameters.texts[kFieldIssueCount] = "9";
  EXPECT_EQ(planReplacementQuestion(panel, "2026050期●和值→12", file), std::nullopt);
  // The slip of the next issue has the same plan name.
  showSlipInPlanPanel(panel, "2026051期●和值→12", kStraightSlip);
  // The plan name is the part of the slip name after 期 and holds no issue. Both slips therefore
  // lead to ●和值→12, and making this one would overwrite the plan of issue 2026050.
  EXPECT_EQ(planReplacementQuestion(panel, "2026051期●和值→12", file),
            std::optional<std::string>("计划“●和值→12”已存在，要替换吗？"));
  // Appending continues the stored plan instead of replacing it.
  panel.parameters.appendChecked = true;
  EXPECT_EQ(planReplacementQuestion(panel, "2026051期●和值→12", file), std::nullopt);
  panel.parameters.appendChecked = false;
  // Another name replaces nothing.
  showSlipInPlanPanel(panel, "2026051期●和值→13", kStraightSlip);
  EXPECT_EQ(planReplacementQuestion(panel, "2026051期●和值→13", file), std::nullopt);
}

TEST(PlanPanel, ViewingAPlanLoadsItAndEnablesTheOrders) {
  testing::TempFolder folder;
  const auto file = folder / "jh.cptz";
  // The two panels share nothing but the file, so equal tables, parameters and numbers prove that
  // the plan was stored and loaded whole.
  PlanPanel maker;
  showSlipInPlanPanel(maker, "2026050期●和值→12", kStraightSlip);
  maker.parameters.perIssueChecked = true;
  ASSERT_EQ(makePlan(maker, "2026050期●和值→12", kClock, file).cue, SoundCue::Ok);

  PlanPanel panel;
  openPlanPanel(panel, file);
  EXPECT_EQ(viewPlan(panel, kClock, file).cue,
            SoundCue::None);  // no current entry: nothing happens
  // Opening lists the plans but selects none in a new panel, so the test makes the choice that a
  // click would make.
  panel.currentEntry = 0;
  ASSERT_EQ(viewPlan(panel, kClock, file).cue, SoundCue::Ok);
  EXPECT_EQ(panel.table.cellTexts(), maker.table.cellTexts());
  EXPECT_EQ(panel.parameters, maker.parameters);
  EXPECT_EQ(panel.numbers, maker.numbers);
  EXPECT_EQ(panel.currentOrderToolTip, "“●和值→12”计划按当前选择的各号码倍数进行投资");
  EXPECT_TRUE(panel.currentOrderEnabled);
  EXPECT_TRUE(panel.allOrderEnabled);
  EXPECT_FALSE(panel.makeEnabled);
}

// A slip click empties the table while the list may still have a plan
// current: an edit then must neither claim success nor overwrite that plan.
TEST(PlanPanel, EditsWithoutAStoredPlanInTheTableAreRefused) {
  testing::TempFolder folder;
  const auto file = folder / "jh.cptz";
  PlanPanel panel;
  showSlipInPlanPanel(panel, "2026050期●和值→12", kStraightSlip);
  ASSERT_EQ(makePlan(panel, "2026050期●和值→12", kClock, file).cue, SoundCue::Ok);
  const std::string stored = readWholeFile(file);
  ASSERT_EQ(panel.currentPlanName(), "●和值→12");

  showSlipInPlanPanel(panel, "2026050期●和值→13", kStraightSlip);
  // Rows in the table do not make it a stored plan. If the edit went by the list's current entry,
  // these rows would replace ●和值→12 in the file.
  panel.table = PlanTable::fromCells({{"2026-03-01", "2026060"}});  // typed-in rows alike
  EXPECT_EQ(planEditRefusal(panel, 0).message, kNoPlanToEditMessage);
  const Outcome issue = editPlanIssues(panel, 0, "2026100", file);
  EXPECT_EQ(issue.cue, SoundCue::Error);
  EXPECT_EQ(issue.message, kNoPlanToEditMessage);
  EXPECT_EQ(editPlanDates(panel, 0, "2026-03-05", kClock, file).cue, SoundCue::Error);
  EXPECT_EQ(panel.table.row(0).cells[kPlanIssue], "2026060");
  EXPECT_EQ(panel.table.row(0).cells[kPlanDate], "2026-03-01");
  EXPECT_EQ(readWholeFile(file), stored);

  // A plan deleted from the file by someone else is no longer editable
  // once the panel is opened again.
  PlanPanel viewer;
  openPlanPanel(viewer, file);
  viewer.currentEntry = 0;
  ASSERT_EQ(viewPlan(viewer, kClock, file).cue, SoundCue::Ok);
  EXPECT_FALSE(planEditRefusal(viewer, 1).refused);
  EXPECT_TRUE(planEditRefusal(viewer, 60).refused);  // no such row
  std::filesystem::remove(file);
  // Opening again has to notice that the plan is gone. The edit must then fail and must not create
  // the file anew.
  openPlanPanel(viewer, file);
  EXPECT_EQ(editPlanIssues(viewer, 0, "2026100", file).cue, SoundCue::Error);
  EXPECT_FALSE(std::filesystem::exists(file));
}

// Outer spaces and leading zeros are accepted; a sign, an exponent, a second point, a lone point
// and full-width digits are not. An empty or blank text is refused and not taken as 0.
TEST(PlanPanel, MultiplesArePlainNumbers) {
  for (const char* good : {"0", "5", " 12 ", "2.5", "007"}) {
    EXPECT_TRUE(isPlanMultipleText(good)) << good;
  }
  for (const char* bad : {"", " ", "5x", "-1", "1.2.3", ".", "1e3", "５"}) {
    EXPECT_FALSE(isPlanMultipleText(bad)) << bad;
  }
}

TEST(PlanPanel, UnstorableNamesAreRefusedBeforeWriting) {
  testing::TempFolder folder;
  const auto file = folder / "jh.cptz";
  // In the file a name stands before "=" and a section line begins with "[". An empty name, one
  // with "=" inside or one starting with "[" could not be told apart when read back.
  for (const char* slip : {"2026050期", "2026050期a=b", "2026050期[x"}) {
    PlanPanel panel;
    showSlipInPlanPanel(panel, slip, kStraightSlip);
    const Outcome outcome = makePlan(panel, slip, kClock, file);
    EXPECT_EQ(outcome.cue, SoundCue::Error) << slip;
    EXPECT_EQ(outcome.message, "这个投注单的名称不能作为计划名称！");
  }
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace tolvane
