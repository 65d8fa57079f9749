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
  BacktestPlan plan;
  plan.rule.items = {"●豹子", "●跨度"};
  plan.range.last = 20;
  plan.omissionCount = 2;
  plan.multiple = 2;
  const BacktestResult expected = runBacktest(history, plan);
  std::string lines;
  for (const auto& line : backtestTotalsLines(expected.totals, 2)) lines += line + "\n";
  EXPECT_EQ(result.out, lines);
  EXPECT_NE(result.out.find("随机选号同样注数"), std::string::npos);

  const std::string text = testing::readBytes(csv);
  ASSERT_EQ(text.rfind("\xEF\xBB\xBF期号,注数,投入,命中,奖金,累计投入,累计净收益", 0), 0u);
  const auto rows = splitCrLf(text);
  ASSERT_EQ(rows.size(), 22u);  // header, 20 issues, the empty piece after the last CR LF
  EXPECT_EQ(rows[1].substr(0, 7), history.draws()[100].issue);
  EXPECT_EQ(rows[20].substr(0, 7), history.latest().issue);
  const auto last = splitText(rows[20], ',');
  EXPECT_EQ(last[5], std::to_string(expected.totals.cost));
  EXPECT_EQ(last[6], std::to_string(expected.totals.net));
}

TEST_F(BacktestCommandTest, EveryFormRuns) {
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"--last", "3", "--items", "●跨度,●奇偶分布", "--optimise", "1-2"},
           {"--last", "3", "--top", "5", "--family", "●位码"},
           {"--last", "3", "--min-due", "5000"},
           {"--last", "3", "--min-omission", "60"}}) {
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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.told);
    const CliRun result = run(c.arguments);
    EXPECT_EQ(result.status, c.status);
    EXPECT_NE(result.err.find(c.told), std::string::npos) << result.err;
    EXPECT_TRUE(result.out.empty());
  }
}

}  // namespace
}  // namespace tolvane::cli
