/*
 * Drives the plan commands end to end: a slip file is written into the program folder, "plan make"
 * turns it into a plan in jh.cptz, and show, list, edit, order and delete then work on what is
 * stored there. Results are checked in the printed text and by loading the plan file directly.
 * Slips go by a name with the issue in front, plans by the item alone, so slips of two issues can
 * meet in one plan name. Tests that compare dates pass --today, which keeps them off the clock.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/command_registry.h"
#include "files/gbk_text.h"
#include "files/text_file.h"
#include "plans/plan_file.h"
#include "support/cli_runner.h"
#include "support/file_fixtures.h"
#include "support/temp_folder.h"

namespace tolvane::cli {
namespace {

using testing::CliRun;
using testing::runCli;

// A slip file as the slip maker writes it.
std::string slipFileText(const std::string& issue, const std::string& item,
                         const std::string& numbersSection, int count) {
  // The count goes in twice, as the number of bets and as the amount at 2 yuan each: 2 gives
  // "2注×2元/注=4元". The text is put together in UTF-8 and turned into GBK as a whole, so callers
  // pass UTF-8.
  return utf8ToGbk(
      "中国福利彩票3D投注单\r\n==============================\r\n"
      "投注彩种：中国福利彩票3D\r\n投注期号：第" +
      issue + "期\r\n投注项目：" + item + "\r\n投注方式：直选\r\n投注金额：" +
      std::to_string(count) + "注×2元/注=" + std::to_string(2 * count) +
      "元\r\n投单制作：测试\r\n技术支持：中国福利彩票3DTolvane\r\n"
      "制单时间：2026/12/5\r\n==============================\r\n" +
      numbersSection);
}

class PlanCommand : public ::testing::Test {
 protected:
  CliRun run(std::vector<std::string> arguments) {
    return testing::runCliIn(folder_.path().string(), std::move(arguments));
  }
  void writeSlip(const std::string& name, const std::string& bytes) {
    testing::writeBytes(folder_ / ("data/3d/" + name + ".t"), bytes);
  }
  std::filesystem::path planFile() const { return folder_ / "data/3d/jh.cptz"; }

  testing::TempFolder folder_;
};

std::vector<std::string> outputLines(const std::string& text) {
  // Text ending in a newline splits into one empty piece too many; dropping just that one keeps
  // blank lines inside the text, so counting lines stays exact.
  auto lines = splitText(text, '\n');
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

TEST_F(PlanCommand, MakeFillsCountPrizeAndIssueFromTheSlipAndStoresThePlan) {
  writeSlip(
      "2026340期◎和值→3",
      slipFileText("2026340", "◎和值→3", "003 012                                 \r\n\r\n", 2));
  // --today fixes the first row's date, and the later rows go on by a day and an issue. A row
  // costs 4 yuan and the total grows, so the profit falls: 173 - 4 = 169, 173 - 8 = 165, 173 - 12
  // = 161. The rate is profit over total: 169 / 4 gives 4225.00%.
  const CliRun made =
      run({"plan", "make", "2026340期◎和值→3", "--issues", "3", "--today", "2026-12-05"});
  ASSERT_EQ(made.status, kExitOk) << made.err;
  // A group slip's prize is 173; the count 2 comes from the slip.
  EXPECT_EQ(outputLines(made.out),
            (std::vector<std::string>{"2026-12-05|2026340|1|2|4|173|4|169|4225.00%",
                                      "2026-12-06|2026341|1|2|4|173|8|165|2062.50%",
                                      "2026-12-07|2026342|1|2|4|173|12|161|1341.67%"}));
  EXPECT_EQ(run({"plan", "list"}).out, "◎和值→3\n");
  // A later --today does not change the output: show prints the stored rows with their stored
  // dates, the past one included.
  const CliRun shown = run({"plan", "show", "◎和值→3", "--today", "2026-12-06"});
  EXPECT_EQ(shown.status, kExitOk);
  EXPECT_EQ(shown.out, made.out);
  const auto stored = loadPlan(planFile(), "◎和值→3");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->numbers, (std::vector<std::string>{"003", "012"}));
  EXPECT_EQ(stored->parameters.texts[kFieldPrize], "173");
}

TEST_F(PlanCommand, MakeReplacesThePlanOfAnotherIssueOnlyWithReplace) {
  // Both slips have the same item and so lead to the same plan name, "◎和值→3", while their issues
  // differ.
  for (const char* issue : {"2026340", "2026341"}) {
    writeSlip(
        std::string(issue) + "期◎和值→3",
        slipFileText(issue, "◎和值→3", "003 012                                 \r\n\r\n", 2));
  }
  ASSERT_EQ(run({"plan", "make", "2026340期◎和值→3", "--issues", "3"}).status, kExitOk);
  // Remaking the plan of the same slip asks nothing.
  ASSERT_EQ(run({"plan", "make", "2026340期◎和值→3", "--issues", "4"}).status, kExitOk);
  // Taken after the second make, so it holds the four-issue plan that the refusal must leave as it
  // is.
  const std::string stored = readWholeFile(planFile());

  const CliRun refused = run({"plan", "make", "2026341期◎和值→3", "--issues", "3"});
  EXPECT_EQ(refused.status, kExitFailure);
  EXPECT_NE(refused.err.find("计划“◎和值→3”已存在，要替换吗？"), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("--replace"), std::string::npos);
  EXPECT_EQ(readWholeFile(planFile()), stored);

  const CliRun replaced = run({"plan", "make", "2026341期◎和值→3", "--issues", "3", "--replace"});
  ASSERT_EQ(replaced.status, kExitOk) << replaced.err;
  EXPECT_EQ(loadPlan(planFile(), "◎和值→3")->rows[0][kPlanIssue], "2026341");
}

TEST_F(PlanCommand, OptionsSetTheParameters) {
  writeSlip("2026001期●和值→12", slipFileText("2026001", "●和值→12", "129 039 138\r\n", 3));
  // --per-issue 2000 raises the profit asked for by 2000 with each row. One multiple covers three
  // numbers at 0.5 yuan, so it costs 1.5 and wins 1040. Row 1 takes 2 for 2080 - 3 = 2077; row 2
  // takes 4, as 3 × 1038.5 stays below 4003 and 4 × 1038.5 = 4154 does not. --first-issue
  // overrides the slip's 2026001, and 2024 is a leap year, so the 29th follows the 28th.
  const CliRun made =
      run({"plan", "make", "2026001期●和值→12", "--issues", "2", "--no-return-rate", "--per-issue",
           "2000", "--price", "0.5", "--first-issue", "2026360", "--today", "2024-02-28"});
  ASSERT_EQ(made.status, kExitOk) << made.err;
  // 1040m - 1.5m >= 2000 first holds at m = 2; row 2 needs 4000 + C' = 4003.
  EXPECT_EQ(outputLines(made.out),
            (std::vector<std::string>{"2024-02-28|2026360|2|6|3|2080|3|2077|69233.33%",
                                      "2024-02-29|2026361|4|12|6|4160|9|4151|46122.22%"}));
}

TEST_F(PlanCommand, OrdersWriteBothFilesAndHonourPerNumberMultiples) {
  writeSlip("2026001期●和值→12", slipFileText("2026001", "●和值→12", "129 039 138\r\n", 3));
  ASSERT_EQ(run({"plan", "make", "2026001期●和值→12", "--today", "2026-01-01"}).status, kExitOk);
  writeSlip("2026001期◎和值→3", slipFileText("2026001", "◎和值→3", "003 012\r\n", 2));
  ASSERT_EQ(run({"plan", "make", "2026001期◎和值→3", "--today", "2026-01-01"}).status, kExitOk);

  // 129 is set to 4 and costs 8 yuan, 138 is set to 0 and drops out, and 039 keeps the plan's
  // multiple of 1 for 2 yuan: 10 yuan in total.
  const CliRun current =
      run({"plan", "order", "●和值→12", "129=4", "138=0", "--today", "2026-01-02"});
  ASSERT_EQ(current.status, kExitOk) << current.err;
  EXPECT_NE(current.out.find("号码倍数：129  4倍×2元/倍= 8 元\n"), std::string::npos);
  EXPECT_EQ(current.out.find("138"), std::string::npos);
  EXPECT_NE(current.out.find("本期投资：10 元\n"), std::string::npos);
  // The file holds the printed lines with CRLF endings, so the expected text is rebuilt from the
  // output.
  EXPECT_EQ(readWholeFile(folder_ / "data/tempwb.txt"), [&] {
    std::string text;
    for (const auto& line : outputLines(current.out)) text += line + "\r\n";
    return text;
  }());
  EXPECT_TRUE(std::filesystem::exists(folder_ / "data/tempwb.rtf"));

  // One name is given, yet the heading says 2: ◎和值→3 was the second plan made. Its two numbers at
  // 2 yuan each come to 4.
  const CliRun all = run({"plan", "order", "--all", "◎和值→3", "--today", "2026-01-02"});
  ASSERT_EQ(all.status, kExitOk) << all.err;
  EXPECT_EQ(all.out.rfind("【第2单】\n", 0), 0u);
  EXPECT_NE(all.out.find("€合计投资：4元"), std::string::npos);
}

TEST_F(PlanCommand, EditRenumbersIssuesAndDatesFromARowAndStoresThePlan) {
  writeSlip("2026001期●和值→12", slipFileText("2026001", "●和值→12", "129\r\n", 1));
  ASSERT_EQ(
      run({"plan", "make", "2026001期●和值→12", "--issues", "4", "--today", "2026-12-30"}).status,
      kExitOk);
  // Rows count from 1 on the command line and from 0 in the loaded plan, so row 3 is rows[2]. The
  // rows before it keep their issues; the one after counts on from 2027001.
  const CliRun issues = run({"plan", "edit", "●和值→12", "3", "--issue", "2027001"});
  ASSERT_EQ(issues.status, kExitOk) << issues.err;
  auto rows = loadPlan(planFile(), "●和值→12")->rows;
  EXPECT_EQ(rows[1][kPlanIssue], "2026002");
  EXPECT_EQ(rows[2][kPlanIssue], "2027001");
  EXPECT_EQ(rows[3][kPlanIssue], "2027002");

  // 2027 is no leap year, so the day after 28 February is 1 March. Row 1 keeps its date.
  const CliRun dates = run({"plan", "edit", "●和值→12", "2", "--date", "2027-02-28"});
  ASSERT_EQ(dates.status, kExitOk) << dates.err;
  rows = loadPlan(planFile(), "●和值→12")->rows;
  EXPECT_EQ(rows[0][kPlanDate], "2026-12-30");
  EXPECT_EQ(rows[1][kPlanDate], "2027-02-28");
  EXPECT_EQ(rows[2][kPlanDate], "2027-03-01");
  EXPECT_EQ(outputLines(dates.out).size(), 4u);

  const std::string stored = readWholeFile(planFile());
  // A value that is no issue or date, a row past the end and an unknown plan count as failures; a
  // command line that makes no sense in itself, such as row 0, row x or both options at once,
  // counts as wrong usage.
  const struct {
    std::vector<std::string> arguments;
    int status;
    const char* message;
  } refusals[] = {
      {{"plan", "edit", "●和值→12", "2", "--issue", "202700"}, kExitFailure, "期号必须是7位数字"},
      {{"plan", "edit", "●和值→12", "2", "--issue", "abcdefg"}, kExitFailure, "期号必须是7位数字"},
      {{"plan", "edit", "●和值→12", "2", "--issue", ""}, kExitFailure, "期号必须是7位数字"},
      {{"plan", "edit", "●和值→12", "2", "--date", "2027-3-1"}, kExitFailure, "日期必须是"},
      {{"plan", "edit", "●和值→12", "2", "--date", "abcd-ef-gh"}, kExitFailure, "日期必须是"},
      {{"plan", "edit", "●和值→12", "2", "--date", "2027-02-29"}, kExitFailure, "日期必须是"},
      {{"plan", "edit", "●和值→12", "5", "--issue", "2027001"}, kExitFailure, "has 4 rows"},
      {{"plan", "edit", "●和值→12", "0", "--issue", "2027001"}, kExitUsage, "ROW"},
      {{"plan", "edit", "●和值→12", "x", "--issue", "2027001"}, kExitUsage, "ROW"},
      {{"plan", "edit", "●和值→12", "1"}, kExitUsage, "either --issue or --date"},
      {{"plan", "edit", "●和值→12", "1", "--issue", "2027001", "--date", "2027-01-01"},
       kExitUsage,
       "either"},
      {{"plan", "edit", "nothing", "1", "--issue", "2027001"}, kExitFailure, "no plan named"},
      {{"plan", "order", "●和值→12", "129=5x", "--today", "2026-12-30"},
       kExitFailure,
       "倍数必须是不小于0的数字"},
  };
  for (const auto& c : refusals) {
    const CliRun result = run(c.arguments);
    EXPECT_EQ(result.status, c.status) << c.arguments[3];
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
  EXPECT_EQ(readWholeFile(planFile()), stored);
}

TEST_F(PlanCommand, DeleteKeepsTheOthersAndTheLastGoesWithTheFile) {
  for (const char* item : {"●一→1", "●二→2", "●三→3"}) {
    const std::string slip = std::string("2026001期") + item;
    writeSlip(slip, slipFileText("2026001", item, "123\r\n", 1));
    ASSERT_EQ(run({"plan", "make", slip, "--issues", "2"}).status, kExitOk);
  }
  // Deletes the outer two of three plans, so the middle one has to outlast the removal of both its
  // neighbours.
  EXPECT_EQ(run({"plan", "delete", "●一→1", "●三→3"}).status, kExitOk);
  EXPECT_EQ(run({"plan", "list"}).out, "●二→2\n");
  EXPECT_EQ(run({"plan", "delete", "●二→2"}).status, kExitOk);
  EXPECT_FALSE(std::filesystem::exists(planFile()));
}

TEST_F(PlanCommand, RefusalsAreMessagesWithNonZeroStatus) {
  // A good slip is there so that the option cases fail on the option and not on a missing slip.
  writeSlip("2026001期●和值→12", slipFileText("2026001", "●和值→12", "129\r\n", 1));
  // A parent path, a backslash, a drive letter and a tab are refused for the name itself, hence a
  // different message from that for a slip that is not there.
  const struct {
    std::vector<std::string> arguments;
    int status;
    const char* message;
  } cases[] = {
      {{"plan", "make", "../escape"}, kExitFailure, "not a plain file name"},
      {{"plan", "make", "a\\b"}, kExitFailure, "not a plain file name"},
      {{"plan", "make", "C:x"}, kExitFailure, "not a plain file name"},
      {{"plan", "make", "bad\tname"}, kExitFailure, "not a plain file name"},
      {{"plan", "make", "2026001期none"}, kExitFailure, "no slip file"},
      {{"plan", "make", "2026001期●和值→12", "--step", "0"}, kExitFailure, "递增倍数不能为空！"},
      {{"plan", "make", "2026001期●和值→12", "--append"},
       kExitFailure,
       "追加方式必须事先已经制作了计划！"},
      {{"plan", "make", "2026001期●和值→12", "--today", "2026-02-30"}, kExitUsage, "--today"},
      {{"plan", "make", "2026001期●和值→12", "--bogus", "1"}, kExitUsage, "unknown option"},
      {{"plan", "make"}, kExitUsage, "one SLIP"},
      {{"plan", "edit", "x", "1", "--issue"}, kExitUsage, "--issue needs a value"},
      {{"plan", "show", "x", "--today", "2026-1-1"}, kExitUsage, "--today needs a date"},
      {{"plan", "order", "x", "--bogus"}, kExitUsage, "unknown option --bogus"},
      {{"plan", "show", "nothing"}, kExitFailure, "no plan named nothing"},
      {{"plan", "delete", "nothing"}, kExitFailure, "no plan named nothing"},
      {{"plan", "delete"}, kExitUsage, "at least one NAME"},
      {{"plan", "order", "--all"}, kExitUsage, "at least one NAME"},
      {{"plan", "order", "nothing"}, kExitFailure, "no plan named nothing"},
      {{"plan", "frobnicate"}, kExitUsage, "unknown plan subcommand"},
      {{"plan"}, kExitUsage, "subcommand"},
  };
  for (const auto& c : cases) {
    const CliRun result = run(c.arguments);
    EXPECT_EQ(result.status, c.status) << c.arguments.back();
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
  EXPECT_FALSE(std::filesystem::exists(planFile()));

  ASSERT_EQ(
      run({"plan", "make", "2026001期●和值→12", "--issues", "2", "--today", "2026-01-01"}).status,
      kExitOk);
  // The two rows are for 1 and 2 January, so on 1 February nothing is left to order.
  const CliRun allPast = run({"plan", "order", "●和值→12", "--today", "2026-02-01"});
  EXPECT_EQ(allPast.status, kExitFailure);
  EXPECT_NE(allPast.err.find("都已开奖"), std::string::npos);
  // 129 is the plan's one number, so a multiple for 555 has nothing to apply to.
  const CliRun noNumber = run({"plan", "order", "●和值→12", "555=2", "--today", "2026-01-01"});
  EXPECT_EQ(noNumber.status, kExitFailure);
  EXPECT_NE(noNumber.err.find("no number 555"), std::string::npos);
}

}  // namespace
}  // namespace tolvane::cli
