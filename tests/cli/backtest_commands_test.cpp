/*
 * Runs the backtest command in a temporary folder and compares its output, table and exit status
 * with the core's own results. The fixture writes a generated history of 120 draws to disk for the
 * command and keeps the same history in memory for runBacktest, so both sides work on identical
 * draws. Expected text is rendered by the core's report functions, which ties the tests to the
 * figures rather than to the full wording. Refused input is checked for its status and message.
 */
#include <gtest/gtest.h>

#include "backtest/backtest_report.h"
#include "backtest/backtest_run.h"
#include "cli/command_registry.h"
#include "files/text_file.h"
#include "support/cli_runner.h"
#include "support/draw_generator.h"
#include "support/file_fixtures.h"
#include "support/temp_folder.h"

namespace tolvane::cli {
namespace {

using testing::CliRun;

class BacktestCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder / "data/3d");
    testing::writeBytes(folder / "data/CPdata/3ddata.h", testing::historyFileText(history));
  }
  // Puts the command name in front, so that the tests list only its options.
  CliRun run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "backtest");
    return testing::runCliIn(folder.path().string(), std::move(arguments));
  }
  DrawHistory history = testing::generateHistory(9, 120);
  testing::TempFolder folder;
};

TEST_F(BacktestCommandTest, PrintsTheCoreTotalsAndWritesTheTable) {
  const auto csv = folder / "回测.csv";
  const CliRun result = run({"--last", "20", "--t", "2", "--multiple", "2", "--items",
                             "●豹子,●跨度", "--csv", csv.string()});
  ASSERT_EQ(result.status, kExitOk) << result.err;
  // The plan repeats the options given above by hand; a change to one has to be made in the other
  // as well. The selection form is not set, so naming items relies on the plan's default.
  BacktestPlan plan;
  plan.rule.items = {"●豹子", "●跨度"};
  plan.range.last = 20;
  plan.omissionCount = 2;
  plan.multiple = 2;
  const BacktestResult expected = runBacktest(history, plan);
  std::string lines;
  for (const auto& line : backtestReportLines(expected)) lines += line + "\n";
  EXPECT_EQ(result.out, lines);
  EXPECT_NE(result.out.find("随机选号同样注数"), std::string::npos);
  // A short run tells no progress.
  EXPECT_EQ(result.err, "");

  const std::string text = testing::readBytes(csv);
  // Compares raw bytes, so the byte order mark and the CR LF line ends count too.
  EXPECT_EQ(text, backtestCsvText(expected));
  ASSERT_EQ(text.rfind("\xEF\xBB\xBF选号规则,勾选的组合形态（2个）：●豹子、●跨度\r\n", 0), 0u);
  const auto rows = splitCrLf(text);
  // Five rule rows and the prizes, an empty line, the header, 20 issues and
  // the empty piece after the last CR LF.
  ASSERT_EQ(rows.size(), 29u);
  EXPECT_EQ(rows[7].rfind("期号,注数,投入,命中,奖金,累计投入,累计净收益", 0), 0u);
  // The last 20 of 120 draws start at index 100, and the rows run from oldest to newest.
  EXPECT_EQ(rows[8].substr(0, 7), history.draws()[100].issue);
  EXPECT_EQ(rows[27].substr(0, 7), history.latest().issue);
  const auto last = splitText(rows[27], ',');
  // Columns 5 and 6 are running sums of cost and net result, so the last issue's row must arrive
  // at the totals.
  EXPECT_EQ(last[5], std::to_string(expected.totals.cost));
  EXPECT_EQ(last[6], std::to_string(expected.totals.net));
}

// Covers the ways to choose numbers: named items with an optimise range, a top rank within a
// family, a least due value and a least omission. Only success and the number of issues are
// checked, not the figures.
TEST_F(BacktestCommandTest, EveryFormRuns) {
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"--last", "3", "--items", "●跨度,●奇偶分布", "--optimise", "1-2"},
           {"--last", "3", "--top", "5", "--family", "●位码"},
           {"--last", "3", "--min-due", "5000"},
           {"--last", "3", "--min-omission", "60"}}) {
    // Index 2 is the option after "--last 3", which differs in each case and so names the failing
    // one.
    SCOPED_TRACE(arguments[2]);
    const CliRun result = run(arguments);
    EXPECT_EQ(result.status, kExitOk) << result.err;
    EXPECT_NE(result.out.find("回测期数：3期"), std::string::npos);
  }
}

TEST_F(BacktestCommandTest, BadArgumentsAndRefusals) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    const char* told;
  };
  // Missing, clashing or malformed options end with the usage status; values that parse but cannot
  // be run end with the failure status and a Chinese message. The limits are tried closely:
  // 1000001 is one past the range of T, and 2147483648 no longer fits a 32-bit int. Of 120 draws
  // 119 can be tested, so asking for 120 is just one too many.
  const std::vector<Case> cases = {
      {{"--items", "●跨度"}, kExitUsage, "--last N is required"},
      {{"--last", "5"}, kExitUsage, "exactly one of"},
      {{"--last", "5", "--items", "●跨度", "--top", "3"}, kExitUsage, "exactly one of"},
      {{"--last", "5", "--top", "3", "--optimise", "1-2"}, kExitUsage, "--optimise goes with"},
      {{"--last", "5", "--items", "●跨度", "--family", "●位码"}, kExitUsage, "--family goes"},
      {{"--last", "5", "--items", "●跨度", "--optimise", "3-1"}, kExitUsage, "LO-HI"},
      {{"--last", "0", "--items", "●跨度"}, kExitUsage, "--last needs"},
      {{"--last", "5", "--items", "●没有"}, kExitFailure, "没有名为“●没有”的组合形态！"},
      {{"--last", "5", "--t", "0", "--top", "3"}, kExitFailure, "至少需要1次遗漏"},
      {{"--last", "5", "--top", "3", "--family", "●没有"},
       kExitFailure,
       "没有以“●没有”开头的组合形态！"},
      {{"--last", "5", "--t", "2147483648", "--top", "3"},
       kExitFailure,
       "欲出指数统计的遗漏次数应在-1000000到1000000之间！"},
      {{"--last", "5", "--t", "1000001", "--top", "3"},
       kExitFailure,
       "欲出指数统计的遗漏次数应在-1000000到1000000之间！"},
      {{"--last", "120", "--items", "●跨度"},
       kExitFailure,
       "回测最近120期超出了历史数据：只有119期可以回测"},
      {{"--last", "100000", "--top", "3"}, kExitFailure, "回测最近100000期超出了历史数据"},
      {{"--last", "5", "--top", "100000"}, kExitFailure, "排名K应在1到100之间！"},
      {{"--last", "5", "--min-due", "-1"}, kExitFailure, "阈值不能小于0！"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.told);
    const CliRun result = run(c.arguments);
    EXPECT_EQ(result.status, c.status);
    EXPECT_NE(result.err.find(c.told), std::string::npos) << result.err;
    // A refused run must leave standard output empty, so that a caller reading it never takes an
    // error for a report.
    EXPECT_TRUE(result.out.empty());
  }
}

// The figures of a rule are the core's for that rule alone, as the window
// gives them whatever its greyed controls still hold (its own test).
TEST_F(BacktestCommandTest, TopRuleGivesTheCoreFiguresOfTheRuleAlone) {
  const CliRun result = run({"--last", "3", "--t", "1", "--top", "3"});
  ASSERT_EQ(result.status, kExitOk) << result.err;
  // T is given as 1 on the command line but not set here, so the match also depends on the plan's
  // default omission count.
  BacktestPlan plan;
  plan.rule.form = SelectionForm::TopDue;
  plan.rule.top = 3;
  plan.range.last = 3;
  std::string lines;
  for (const auto& line : backtestReportLines(runBacktest(history, plan))) lines += line + "\n";
  EXPECT_EQ(result.out, lines);
}

}  // namespace
}  // namespace tolvane::cli
