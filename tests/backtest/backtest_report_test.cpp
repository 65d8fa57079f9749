/*
 * Compares the text made from backtests, as report lines and as CSV, with figures worked by hand.
 * Two tests run real backtests over the same six draws, so their expected text depends on that
 * history and on what each rule buys, not just on the wording. The other two need no run: one
 * completes file names, the other feeds made-up progress counts to ProgressLines.
 */
#include "backtest/backtest_report.h"

#include <gtest/gtest.h>

#include "files/ini_store.h"
#include "support/temp_folder.h"

namespace tolvane {
namespace {

// The issues run from 2026001 to 2026006. The first has no draws before it to choose from, so at
// most five can be replayed.
DrawHistory sixDraws() {
  DrawHistory history;
  const char* straights[] = {"123", "000", "111", "000", "222", "111"};
  for (int i = 0; i < 6; ++i)
    history.append(makeDrawRecord("202600" + std::to_string(i + 1), straights[i]));
  return history;
}

// The rule that made the figures, each option of it, the issues that ran
// and the prizes, in the order the totals show them; worked by hand.
TEST(BacktestReport, NamesEveryOptionThatShapedTheResult) {
  BacktestPlan marked;
  marked.rule.items = {"●豹子", "●跨度"};
  marked.rule.optimise = OptimiseRange{1, 2};
  marked.omissionCount = 2;
  marked.multiple = 3;
  marked.range.last = 5;
  BacktestPlan top;
  top.rule.form = SelectionForm::TopDue;
  top.rule.top = 4;
  top.rule.family = "●豹子";
  // The range names four issues, but 2026001 cannot be replayed, so the report must state three,
  // 2026002 to 2026004.
  top.range.from = "2026001";
  top.range.to = "2026004";
  BacktestPlan threshold;
  threshold.rule.form = SelectionForm::Threshold;
  threshold.rule.column = ThresholdColumn::Omission;
  threshold.rule.minimum = 6;  // more than the draws before: nothing bought
  threshold.range.last = 2;
  const std::string prizes =
      "奖金规则：每注2元；直选每注奖金1040元，组三346元，组六173元；投入与奖金均乘倍数";
  struct Case {
    BacktestPlan plan;
    std::vector<std::string> head;  // the lines before the totals
  };
  const std::vector<Case> cases = {
      {marked,
       {"选号规则：勾选的组合形态（2个）：●豹子、●跨度", "投单优选：容错范围1-2",
        "欲出指数统计：近2次遗漏", "倍数：3", "回测期号：2026002至2026006，共5期（最近5期）"}},
      {top,
       {"选号规则：欲出概率前4名，限以“●豹子”开头的组合形态", "欲出指数统计：近1次遗漏", "倍数：1",
        "回测期号：2026002至2026004，共3期（按起止期号2026001至2026004，不用最近期数）"}},
      {threshold,
       {"选号规则：当前遗漏不小于6", "欲出指数统计：近1次遗漏", "倍数：1",
        "回测期号：2026005至2026006，共2期（最近2期）"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.head.front());
    const BacktestResult result = runBacktest(sixDraws(), c.plan);
    ASSERT_FALSE(result.outcome.refused) << result.outcome.message;
    const auto lines = backtestReportLines(result);
    const auto totals = backtestTotalsLines(result.totals, c.plan.multiple);
    // The extra 1 is the prize rule, which follows the totals. The size is asserted because the
    // checks below index into the lines.
    ASSERT_EQ(lines.size(), c.head.size() + totals.size() + 1);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + c.head.size()), c.head);
    EXPECT_EQ(lines[c.head.size()], totals.front());
    EXPECT_EQ(lines.back(), prizes);
  }
}

// The last column is the running net expected of random picks: a bet costs 2 and brings back 1040
// / 1000 = 1.04 on average, which gives -0.96 after one issue and -1.92 after two. The text opens
// with the UTF-8 byte order mark, and an empty line parts the rule from the table.
TEST(BacktestReport, TheCsvStartsWithTheRule) {
  BacktestPlan plan;
  plan.rule.items = {"●豹子"};
  plan.range.last = 2;
  const BacktestResult result = runBacktest(sixDraws(), plan);
  ASSERT_FALSE(result.outcome.refused) << result.outcome.message;
  // Hand-worked: 222 is bought at 2026005 (missed four times) and drawn;
  // 333 at 2026006 and 111 drawn.
  EXPECT_EQ(backtestCsvText(result),
            "\xEF\xBB\xBF"
            "选号规则,勾选的组合形态（1个）：●豹子\r\n"
            "投单优选,未用\r\n"
            "欲出指数统计,近1次遗漏\r\n"
            "倍数,1\r\n"
            "回测期号,2026005至2026006，共2期（最近2期）\r\n"
            "奖金规则,每注2元；直选每注奖金1040元，组三346元，组六173元；投入与奖金均乘倍数\r\n"
            "\r\n"
            "期号,注数,投入,命中,奖金,累计投入,累计净收益,开奖号码,中奖注数,随机期望累计净收益\r\n"
            "2026005,1,2,直选,1040,2,1038,222,1,-0.96\r\n"
            "2026006,1,2,,0,4,1036,111,0,-1.92\r\n");
}

TEST(BacktestReport, ExportAddsCsvOnlyWithoutAnExtension) {
  // A dot in a folder's name is no extension, so the last case still gets .csv.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"回测", "回测.csv"},
      {"回测.csv", "回测.csv"},
      {"回测.txt", "回测.txt"},
      {"结果.2026/回测", "结果.2026/回测.csv"},
  };
  for (const auto& [chosen, written] : cases)
    EXPECT_TRUE(withCsvExtension(std::filesystem::u8path(chosen)) ==
                std::filesystem::u8path(written))
        << chosen;
}

// A whole-catalogue run of many issues is told a line a tenth, however the
// helpers' reports fall; a short one and the marked-items rule tell nothing.
TEST(BacktestReport, LongRunsTellTheirProgressATenthAtATime) {
  BacktestPlan top;
  top.rule.form = SelectionForm::TopDue;
  const auto told = [](const BacktestPlan& plan, size_t total, std::vector<size_t> reports) {
    ProgressLines lines(plan);
    std::vector<std::string> said;
    for (const size_t done : reports)
      if (auto line = lines.after(done, total)) said.push_back(*line);
    return said;
  };
  // A tenth of 200 is 20. Reports 1 and 19 fall short of it, 20 speaks, 21 and 39 reach no new
  // tenth, and 45 passes 40 and is told as it stands, its 22.5% cut to 22%. The second 200 repeats
  // nothing.
  EXPECT_EQ(told(top, 200, {1, 19, 20, 21, 39, 45, 200, 200}),
            (std::vector<std::string>{"回测进度：20/200期（10%）", "回测进度：45/200期（22%）",
                                      "回测进度：200/200期（100%）"}));
  EXPECT_TRUE(told(top, 99, {10, 50, 99}).empty());
  // The silence here comes from the rule and not the length, since 200 issues were enough for the
  // other rule.
  EXPECT_TRUE(told(BacktestPlan{}, 8805, {881, 8805}).empty());
}

}  // namespace
}  // namespace tolvane
