/*
 * Covers how a made plan becomes one line of text and how such lines are kept in a plan file under
 * their plan names. Parameters, rows and numbers must come back equal after formatting and
 * parsing, while short or broken text gives a partly filled record instead of a failure. Deletion
 * works on the shown list and the file together, and when it fails the list stays unchanged.
 */
#include "plans/plan_file.h"

#include <gtest/gtest.h>

#include "files/text_file.h"
#include "plans/plan_calculator.h"
#include "support/file_fixtures.h"
#include "support/temp_folder.h"

namespace tolvane {
namespace {

// The rows come from the real calculator and so fit the parameters. The numbers are the same in
// each sample; the first issue tells the samples apart after a load.
PlanRecord samplePlan(const std::string& firstIssue, int issues = 3) {
  PlanRecord record;
  record.parameters.texts[kFieldFirstIssue] = firstIssue;
  record.parameters.texts[kFieldIssueCount] = std::to_string(issues);
  record.rows = calculatePlan(record.parameters, {}, {2026, 3, 10}).value().cellTexts();
  record.numbers = {"012", "345", "789"};
  return record;
}

TEST(PlanRecord, FormatsAsTheRecordLineAndReadsBack) {
  PlanRecord record;
  record.parameters.perIssueChecked = true;
  record.rows = {{"2026-03-10", "2026066", "1", "16", "32", "1040", "32", "1008", "3150.00%"}};
  record.numbers = {"012", "345"};
  const std::string line = formatPlanRecord(record);
  // Three parts are split by "!", with "|" between fields. An empty parameter keeps its place as
  // "||", and the numbers need no separator because each takes three characters.
  EXPECT_EQ(line,
            "1|1|0|0|16|1040|60|100|10|1||1|0|2"
            "!2026-03-10|2026066|1|16|32|1040|32|1008|3150.00%!012345");
  EXPECT_EQ(parsePlanRecord(line), record);

  const PlanRecord big = samplePlan("2026066", 60);
  EXPECT_EQ(parsePlanRecord(formatPlanRecord(big)), big);
}

TEST(PlanRecord, SeparatorsTypedIntoATextCannotShiftTheFields) {
  PlanRecord record = samplePlan("2026066");
  // Each separator becomes one space. Left as it is, the "!" would end the parameters early and
  // push rows and numbers into the wrong parts.
  record.parameters.texts[kFieldBetCount] = "16!|x";
  const PlanRecord back = parsePlanRecord(formatPlanRecord(record));
  EXPECT_EQ(back.parameters.texts[kFieldBetCount], "16  x");
  EXPECT_EQ(back.rows, record.rows);
  EXPECT_EQ(back.numbers, record.numbers);
}

TEST(PlanRecord, ShortOrBrokenValuesReadWithoutFailing) {
  const PlanRecord empty = parsePlanRecord("");
  EXPECT_TRUE(empty.rows.empty());
  EXPECT_TRUE(empty.numbers.empty());
  // Cells missing at the end of a row read as empty texts. The numbers are cut into threes, and
  // the single "3" left over from "0123" is dropped.
  const PlanRecord shortRow = parsePlanRecord("1|0!2026-01-01|2026001!0123");
  ASSERT_EQ(shortRow.rows.size(), 1u);
  EXPECT_EQ(shortRow.rows[0][kPlanIssue], "2026001");
  EXPECT_EQ(shortRow.rows[0][kPlanReturnRate], "");
  EXPECT_EQ(shortRow.numbers, std::vector<std::string>{"012"});
}

TEST(PlanFile, ReplacesInPlaceAppendsAtTheEndAndReadsBack) {
  testing::TempFolder folder;
  const auto file = folder / "data/3d/jh.cptz";
  std::filesystem::create_directories(file.parent_path());
  const PlanRecord a = samplePlan("2026001"), b = samplePlan("2026050"), c = samplePlan("2026100");
  ASSERT_TRUE(storePlan(file, "●和值→12", a));
  ASSERT_TRUE(storePlan(file, "◎跨度→5", b));
  // The name is already in the file, so the record is replaced while the name keeps its first
  // place.
  ASSERT_TRUE(storePlan(file, "●和值→12", c));
  EXPECT_EQ(readPlanNames(file), (std::vector<std::string>{"●和值→12", "◎跨度→5"}));
  EXPECT_EQ(loadPlan(file, "●和值→12"), c);
  EXPECT_EQ(loadPlan(file, "◎跨度→5"), b);
  EXPECT_FALSE(loadPlan(file, "missing"));
  const std::string text = readWholeFile(file);
  // Searching at position 0 alone tests how the text starts: a section named like the file without
  // its extension, then name=record.
  EXPECT_EQ(text.rfind("[jh]\r\n●和值→12=", 0), 0u);
}

TEST(PlanFile, MissingFileHasNoNames) {
  testing::TempFolder folder;
  EXPECT_TRUE(readPlanNames(folder / "jh.cptz").empty());
}

TEST(PlanFile, DeletesUncheckedPlansOrTheWholeFile) {
  testing::TempFolder folder;
  const auto file = folder / "jh.cptz";
  for (const char* name : {"A", "B", "C", "D"}) ASSERT_TRUE(storePlan(file, name, samplePlan("1")));

  // A check mark means keep. With all entries checked, or none listed, nothing would go, so there
  // is no question to ask.
  std::vector<PlanListEntry> all = {{"A", true}, {"B", true}};
  EXPECT_FALSE(planDeletionQuestion(all));
  EXPECT_FALSE(planDeletionQuestion({}));

  std::vector<PlanListEntry> entries = {{"A", false}, {"B", true}, {"C", false}, {"D", true}};
  EXPECT_EQ(planDeletionQuestion(entries), "确实要删除未勾选的2个计划吗？");
  ASSERT_TRUE(deleteUncheckedPlans(file, entries));
  EXPECT_EQ(entries, (std::vector<PlanListEntry>{{"B", true}, {"D", true}}));
  EXPECT_EQ(readPlanNames(file), (std::vector<std::string>{"B", "D"}));

  // Dropping the last plans removes the file itself and not just its entries.
  entries = {{"B", false}, {"D", false}};
  ASSERT_TRUE(deleteUncheckedPlans(file, entries));
  EXPECT_TRUE(entries.empty());
  EXPECT_FALSE(std::filesystem::exists(file));
}

// The failure reaches the user's box as it is: it says what went wrong in
// the user's language, and the list stays as it was.
TEST(PlanFile, APlanFileThatCannotBeDeletedIsToldInChinese) {
  testing::TempFolder folder;
  const auto file = folder / "jh.cptz";
  // A folder with something in it at the plan file's path makes the deletion fail without relying
  // on access rights.
  testing::writeBytes(file / "inner", "a folder where the plan file belongs");
  std::vector<PlanListEntry> entries = {{"A", false}};
  const WriteResult removed = deleteUncheckedPlans(file, entries);
  ASSERT_FALSE(removed);
  EXPECT_EQ(removed.message().rfind("无法删除文件 " + file.string() + "：", 0), 0u)
      << removed.message();
  EXPECT_EQ(removed.message().find("cannot"), std::string::npos) << removed.message();
  EXPECT_EQ(entries, (std::vector<PlanListEntry>{{"A", false}}));
  EXPECT_TRUE(std::filesystem::exists(file / "inner"));
}

}  // namespace
}  // namespace tolvane
