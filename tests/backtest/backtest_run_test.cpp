#include "backtest/backtest_run.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "backtest/backtest_report.h"
#include "stats/statistics_run.h"
#include "support/draw_generator.h"

namespace tolvane {
namespace {

DrawHistory historyOf(const std::vector<std::string>& straights) {
  DrawHistory history;
  for (size_t i = 0; i < straights.size(); ++i) {
    const std::string sequence = std::to_string(i + 1);
    history.append(
        makeDrawRecord("2026" + std::string(3 - sequence.size(), '0') + sequence, straights[i]));
  }
  return history;
}

// Whether a row's pattern gives numbers to buy after the draws of before.
bool buysSomething(const std::array<std::string, 9>& row, const DrawHistory& before) {
  SlipNumbersCache slips({});
  const BetSlip* slip = slips.slipFor(row[1], row[2], before.draws().back().straight);
  return slip != nullptr && slip->bets() > 0;
}

BacktestPlan triplesPlan(int last) {
  BacktestPlan plan;
  plan.rule.items = {"●豹子"};
  plan.range.last = last;
  return plan;
}

// With T = 1 the triple chosen is the one missing longest, the first of
// equals. Worked by hand:
//   issue 2 (after 123): every triple missed once, 000 is bought; 000 is drawn.
//   issue 3 (after 000): 000 just hit, 111 leads; 111 is drawn.
//   issue 4: 222 (missed 3 times); 000 is drawn, no win.
//   issue 5: 222 (missed 4); 222 is drawn.
//   issue 6: 333 (missed 5); 111 is drawn, no win.
TEST(Backtest, HandCheckedTriples) {
  const DrawHistory history = historyOf({"123", "000", "111", "000", "222", "111"});
  const BacktestResult result = runBacktest(history, triplesPlan(5));
  ASSERT_FALSE(result.outcome.refused) << result.outcome.message;
  EXPECT_EQ(result.outcome.cue, SoundCue::Success);
  ASSERT_EQ(result.rows.size(), 5u);
  const std::vector<std::string> bought = {"000", "111", "222", "222", "333"};
  const std::vector<HitKind> hits = {HitKind::Straight, HitKind::Straight, HitKind::None,
                                     HitKind::Straight, HitKind::None};
  const std::vector<long long> nets = {1038, 2076, 2074, 3112, 3110};
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const auto& row = result.rows[i];
    EXPECT_EQ(row.issue, "202600" + std::to_string(i + 2));
    EXPECT_EQ(row.chosen, std::vector<std::string>{"●豹子→" + bought[i]});
    EXPECT_EQ(row.bets, 1);
    EXPECT_EQ(row.cost, 2);
    EXPECT_EQ(row.hit, hits[i]);
    EXPECT_EQ(row.wins, (hits[i] == HitKind::None ? WinCounts{} : WinCounts{1, 0, 0}));
    EXPECT_EQ(row.prize, hits[i] == HitKind::None ? 0 : 1040);
    EXPECT_EQ(row.totalCost, 2 * static_cast<long long>(i + 1));
    EXPECT_EQ(row.totalNet, nets[i]);
  }
  const BacktestTotals& totals = result.totals;
  EXPECT_EQ(totals.issues, 5);
  EXPECT_EQ(totals.cost, 10);
  EXPECT_EQ(totals.prize, 3120);
  EXPECT_EQ(totals.net, 3110);
  EXPECT_DOUBLE_EQ(totals.returnRate, 312.0);
  EXPECT_EQ(totals.hitIssues, 3);
  EXPECT_EQ(totals.winningBets, 3);
  EXPECT_EQ(totals.longestDrought, 1);
  EXPECT_EQ(totals.largestDrawdown, 2);
  EXPECT_EQ(totals.bets.straights, 5);
  EXPECT_DOUBLE_EQ(totals.chancePrize, 5 * 1.04);
  EXPECT_NEAR(totals.chanceReturnRate, 0.52, 1e-12);
  EXPECT_EQ(totals.sentence, "命中次数显著多于随机选号（p < 0.0001）");
}

TEST(Backtest, MultipleScalesCostAndPrizeButNotBets) {
  const DrawHistory history = historyOf({"123", "000", "111", "000", "222", "111"});
  BacktestPlan plan = triplesPlan(5);
  plan.multiple = 3;
  const BacktestResult result = runBacktest(history, plan);
  EXPECT_EQ(result.totals.cost, 30);
  EXPECT_EQ(result.totals.prize, 9360);
  EXPECT_EQ(result.totals.winningBets, 3);
  EXPECT_EQ(result.totals.bets.straights, 5);
  EXPECT_EQ(result.rows.back().totalNet, 9330);
  EXPECT_DOUBLE_EQ(result.rows.back().chanceNet, 3 * 5 * 1.04 - 30);
}

// The range is checked against the history: one that reaches past it is
// refused, never cut to fit; the issues that ran are stated.
TEST(Backtest, RangeIsCheckedAgainstTheHistory) {
  const DrawHistory six = historyOf({"123", "000", "111", "000", "222", "111"});
  const DrawHistory one = historyOf({"123"});
  struct Case {
    const char* what;
    const DrawHistory& history;
    int last;
    const char* from;
    const char* to;
    const char* refusal;  // empty: runs
    const char* issues;   // the 回测期号 stated
  };
  const std::vector<Case> cases = {
      {"all there is", six, 5, "", "", "", "2026002至2026006，共5期（最近5期）"},
      {"one more than there is", six, 6, "", "",
       "回测最近6期超出了历史数据：只有5期可以回测（2026002至2026006期，第一期之前没有数据）！",
       ""},
      {"far more", six, 100000, "", "",
       "回测最近100000期超出了历史数据：只有5期可以回测（2026002至2026006期，第一期之前没有数据）"
       "！",
       ""},
      {"one draw", one, 100000, "", "", "开奖数据太少，无法回测！", ""},
      {"from the first draw", six, 1, "2026001", "2026003", "",
       "2026002至2026003，共2期（按起止期号2026001至2026003，不用最近期数）"},
      {"before the history", six, 1, "2025350", "2026003",
       "期号范围2025350至2026003超出了历史数据（2026001至2026006期）！", ""},
      {"after the history", six, 1, "2026004", "2026009",
       "期号范围2026004至2026009超出了历史数据（2026001至2026006期）！", ""},
      {"the first draw alone", six, 1, "2026001", "2026001",
       "指定的期号范围内没有可以回测的开奖数据！", ""},
      {"backwards", six, 1, "2026004", "2026002", "起始期号不能在结束期号之后！", ""},
      {"not an issue", six, 1, "26001", "2026003", "起始期号和结束期号应为7位数字，如 2026001！",
       ""},
      {"one end only", six, 1, "2026002", "", "请同时给出起始期号和结束期号！", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BacktestPlan plan = triplesPlan(c.last);
    plan.range.from = c.from;
    plan.range.to = c.to;
    const BacktestResult result = runBacktest(c.history, plan);
    EXPECT_EQ(result.outcome.message, c.refusal);
    EXPECT_EQ(result.outcome.refused, *c.refusal != 0);
    if (result.outcome.refused) {
      EXPECT_TRUE(result.rows.empty());
      continue;
    }
    ASSERT_FALSE(result.rows.empty());
    EXPECT_EQ(replayedIssuesText(plan.range, result.rows.front().issue, result.rows.back().issue,
                                 result.rows.size()),
              c.issues);
  }
}

struct RefusalCase {
  const char* what;
  BacktestPlan plan;
  std::vector<std::string> draws;
  const char* refusal;
};

TEST(Backtest, RefusesPlansThatCannotRun) {
  BacktestPlan zeroT = triplesPlan(3);
  zeroT.omissionCount = 0;
  BacktestPlan unknown = triplesPlan(3);
  unknown.rule.items = {"●没有"};
  BacktestPlan mixed = triplesPlan(3);
  mixed.rule.items = {"●豹子", "◎顺子"};
  mixed.rule.optimise = OptimiseRange{1, 2};
  BacktestPlan none = triplesPlan(3);
  none.rule.items.clear();
  BacktestPlan badRange = triplesPlan(3);  // as the window keeps a range it cannot read
  badRange.rule.optimise = OptimiseRange{-1, 2};
  badRange.omissionCount = 0;  // the range is told first
  BacktestPlan family = triplesPlan(3);
  family.rule.form = SelectionForm::TopDue;
  family.rule.family = "●没有";
  BacktestPlan manyTop = triplesPlan(3);
  manyTop.rule.form = SelectionForm::TopDue;
  manyTop.rule.top = 101;
  BacktestPlan belowZero = triplesPlan(3);
  belowZero.rule.form = SelectionForm::Threshold;
  belowZero.rule.minimum = -1;
  BacktestPlan hugeT = triplesPlan(3);
  hugeT.omissionCount = 1000001;
  const std::vector<RefusalCase> cases = {
      {"T = 0", zeroT, {"123", "456"}, "欲出指数统计至少需要1次遗漏！"},
      {"unknown item", unknown, {"123", "456"}, "没有名为“●没有”的组合形态！"},
      {"mixed kinds optimised",
       mixed,
       {"123", "456"},
       "在您选定的2个组合项目中，既有直选项目，又有组选项目，不能进行优化处理，请重新选择。"},
      {"no items", none, {"123", "456"}, "你至少要勾选一个组合项目！"},
      {"unreadable range", badRange, {"123", "456"}, "容错范围应为“最少-最多”两个整数，如 2-3！"},
      {"one draw", triplesPlan(3), {"123"}, "开奖数据太少，无法回测！"},
      {"unknown family", family, {"123", "456"}, "没有以“●没有”开头的组合形态！"},
      {"K too large", manyTop, {"123", "456"}, "排名K应在1到100之间！"},
      {"threshold below 0", belowZero, {"123", "456"}, "阈值不能小于0！"},
      {"T too large", hugeT, {"123", "456"}, "欲出指数统计的遗漏次数应在-1000000到1000000之间！"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const BacktestResult result = runBacktest(historyOf(c.draws), c.plan);
    EXPECT_TRUE(result.outcome.refused);
    EXPECT_EQ(result.outcome.message, c.refusal);
    EXPECT_TRUE(result.rows.empty());
  }
}

// Every form must choose at issue i from the draws before it: here the
// draw of the last issue is a triple that was never drawn before. Choosing
// without it buys 000 and wins; a rule that saw it would have moved on.
TEST(Backtest, NeverSeesTheDrawOfItsIssue) {
  BacktestPlan marked = triplesPlan(1);
  BacktestPlan top = triplesPlan(1);
  top.rule.form = SelectionForm::TopDue;
  top.rule.top = 1;
  top.rule.family = "●豹子";
  BacktestPlan threshold = triplesPlan(1);
  threshold.rule.form = SelectionForm::Threshold;
  threshold.rule.column = ThresholdColumn::Omission;
  threshold.rule.minimum = 39;  // a never-drawn triple has missed all 39 draws
  for (const BacktestPlan& plan : {marked, top, threshold}) {
    SCOPED_TRACE(static_cast<int>(plan.rule.form));
    DrawHistory history = testing::generateHistory(3, 40);
    // No triple before the last issue.
    std::vector<std::string> straights;
    for (const auto& draw : history.draws())
      straights.push_back(groupTypeOf(draw.straight) == GroupType::Triple ? "123" : draw.straight);
    straights.back() = "000";
    const DrawHistory peekable = historyOf(straights);
    const BacktestResult result = runBacktest(peekable, plan);
    ASSERT_EQ(result.rows.size(), 1u);
    const auto& row = result.rows.front();
    ASSERT_FALSE(row.chosen.empty());
    EXPECT_EQ(row.chosen.front(), "●豹子→000");
    EXPECT_NE(row.hit, HitKind::None);
    // The same issue with another draw: the same bets.
    straights.back() = "555";
    const BacktestResult other = runBacktest(historyOf(straights), plan);
    ASSERT_EQ(other.rows.size(), 1u);
    EXPECT_EQ(other.rows.front().chosen, row.chosen);
    EXPECT_EQ(other.rows.front().bets, row.bets);
  }
}

// A whole-catalogue rule shared out between threads must give at every
// issue exactly what one thread gives when that issue is the only one run,
// with the draws after it cut off.
TEST(Backtest, WholeCatalogueRowsMatchARunAtThatIssueAlone) {
  const DrawHistory history = testing::generateHistory(11, 60);
  BacktestPlan plan;
  plan.rule.form = SelectionForm::TopDue;
  plan.rule.top = 4;
  plan.omissionCount = 2;
  plan.range.last = 5;
  BacktestOptions options;
  options.threads = 2;
  const BacktestResult result = runBacktest(history, plan, options);
  ASSERT_EQ(result.rows.size(), 5u);
  BacktestPlan single = plan;
  single.range.last = 1;
  for (size_t k = 0; k < result.rows.size(); ++k) {
    SCOPED_TRACE(k);
    const size_t upToIssue = history.count() - 5 + k + 1;
    const DrawHistory cut(std::vector<DrawRecord>(
        history.draws().begin(), history.draws().begin() + static_cast<std::ptrdiff_t>(upToIssue)));
    const BacktestResult alone = runBacktest(cut, single);
    ASSERT_EQ(alone.rows.size(), 1u);
    EXPECT_EQ(alone.rows.front().issue, result.rows[k].issue);
    EXPECT_EQ(result.rows[k].chosen.size(), 4u);
    EXPECT_EQ(result.rows[k].chosen, alone.rows.front().chosen);
    EXPECT_EQ(result.rows[k].bets, alone.rows.front().bets);
    EXPECT_EQ(result.rows[k].hit, alone.rows.front().hit);
  }
}

// Without random regroupings their rows show "--" and, never hit, lead the
// due index; they give no numbers, so the K places go to rows that do.
TEST(Backtest, TopRowsThatBuyNothingGiveWayToTheNext) {
  const DrawHistory history = testing::generateHistory(11, 400);
  auto rows = computeStatisticsRows(history, 1, {});
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return std::stoll(a[3]) > std::stoll(b[3]);
  });
  // The fixture must rank a row without numbers first.
  ASSERT_FALSE(buysSomething(rows[0], history));
  for (const SelectionForm form : {SelectionForm::TopDue, SelectionForm::Threshold}) {
    SCOPED_TRACE(static_cast<int>(form));
    BacktestPlan plan;
    plan.rule.form = form;
    plan.rule.top = 5;
    plan.rule.minimum = std::stoll(rows[0][3]);
    plan.range.last = 2;
    const BacktestResult result = runBacktest(history, plan);
    ASSERT_EQ(result.rows.size(), 2u);
    for (const BacktestIssueRow& row : result.rows) {
      if (form == SelectionForm::TopDue) {
        EXPECT_EQ(row.chosen.size(), 5u);
      }
      for (const std::string& chosen : row.chosen) EXPECT_FALSE(chosen.ends_with("→--"));
      EXPECT_EQ(row.bets == 0, row.chosen.empty());
    }
  }
}

TEST(Backtest, OptimisedItemsBuyOneCombinedSlip) {
  const DrawHistory history = testing::generateHistory(5, 80);
  BacktestPlan plan;
  plan.rule.items = {"●跨度", "●奇偶分布", "●大小分布"};
  plan.range.last = 6;
  const BacktestResult separate = runBacktest(history, plan);
  plan.rule.optimise = OptimiseRange{3, 3};
  const BacktestResult together = runBacktest(history, plan);
  ASSERT_EQ(separate.rows.size(), 6u);
  ASSERT_EQ(together.rows.size(), 6u);
  for (size_t k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    // In all three slips: never more than the smallest of them.
    EXPECT_LT(together.rows[k].bets, separate.rows[k].bets);
    EXPECT_EQ(together.rows[k].chosen, separate.rows[k].chosen);
    // The one combined slip wins at most once.
    EXPECT_LE(together.rows[k].winningBets, 1);
  }
}

TEST(Backtest, CancelGivesNoRows) {
  const DrawHistory history = testing::generateHistory(5, 80);
  for (const SelectionForm form : {SelectionForm::MarkedItems, SelectionForm::TopDue}) {
    BacktestPlan plan = triplesPlan(10);
    plan.rule.form = form;
    BacktestOptions options;
    int asked = 0;
    options.control.cancelled = [&asked] { return ++asked > 3; };
    const BacktestResult result = runBacktest(history, plan, options);
    EXPECT_TRUE(result.cancelled);
    EXPECT_TRUE(result.rows.empty());
    EXPECT_EQ(result.totals.issues, 0);
  }
}

// The options of another rule, as the window's greyed controls may still
// hold them, change nothing: the same figures as the rule alone, and the
// plan that ran names only its own options.
TEST(Backtest, OptionsOfAnotherRuleAreIgnored) {
  const DrawHistory history = testing::generateHistory(7, 60);
  BacktestPlan top;
  top.rule.form = SelectionForm::TopDue;
  top.rule.top = 3;
  top.range.last = 2;
  BacktestPlan cluttered = top;
  cluttered.rule.items = {"●跨度", "◎跨度"};  // could not even be optimised together
  cluttered.rule.optimise = OptimiseRange{1, 1};
  cluttered.rule.column = ThresholdColumn::Omission;
  cluttered.rule.minimum = 5;
  const BacktestResult alone = runBacktest(history, top);
  const BacktestResult withOthers = runBacktest(history, cluttered);
  ASSERT_FALSE(withOthers.outcome.refused) << withOthers.outcome.message;
  EXPECT_EQ(withOthers.plan, top);
  ASSERT_EQ(withOthers.rows.size(), alone.rows.size());
  for (size_t k = 0; k < alone.rows.size(); ++k) {
    EXPECT_EQ(withOthers.rows[k].chosen, alone.rows[k].chosen);
    EXPECT_EQ(withOthers.rows[k].bets, alone.rows[k].bets);
  }
  EXPECT_EQ(withOthers.totals.cost, alone.totals.cost);
  EXPECT_EQ(withOthers.totals.prize, alone.totals.prize);
  // A marked-items plan drops K, the family and the threshold.
  BacktestPlan marked = triplesPlan(2);
  BacktestPlan markedCluttered = marked;
  markedCluttered.rule.top = 7;
  markedCluttered.rule.family = "●没有";
  EXPECT_EQ(planForItsRule(markedCluttered), marked);
  EXPECT_FALSE(planRefusal(markedCluttered).refused);
}

// Issues that bought nothing are no misses: without a bet there is no
// streak of issues without a win.
TEST(Backtest, NoBetsNoStreak) {
  const DrawHistory history = testing::generateHistory(7, 40);
  BacktestPlan plan;
  plan.rule.form = SelectionForm::Threshold;
  plan.rule.column = ThresholdColumn::Omission;
  plan.rule.minimum = 1'000'000;  // no row has missed a million draws
  plan.range.last = 3;
  const BacktestResult result = runBacktest(history, plan);
  ASSERT_EQ(result.rows.size(), 3u);
  EXPECT_EQ(result.totals.cost, 0);
  EXPECT_EQ(result.totals.longestDrought, 0);
  const auto lines = backtestTotalsLines(result.totals, 1);
  EXPECT_EQ(lines[2], "命中期数：0期，中奖注数：0注，未投注，没有连续未中，最大回撤：0元");
}

// A threshold every row reaches would buy the whole catalogue at every
// issue: refused, naming the issue.
TEST(Backtest, ThresholdReachingTooManyRowsIsRefused) {
  const DrawHistory history = testing::generateHistory(7, 40);
  BacktestPlan plan;
  plan.rule.form = SelectionForm::Threshold;
  plan.rule.minimum = 0;
  plan.range.last = 1;
  BacktestOptions options;
  options.threads = 2;
  const BacktestResult result = runBacktest(history, plan, options);
  EXPECT_EQ(result.outcome.message,
            "第" + history.latest().issue + "期达到阈值的组合超过1000个，请提高阈值后再回测！");
  EXPECT_TRUE(result.rows.empty());
}

// Every item marked over a long range would choose millions of rows: the
// run is refused before it starts.
TEST(Backtest, RunsChoosingTooManyRowsInAllAreRefused) {
  const DrawHistory history = testing::generateHistory(7, 1200);
  BacktestPlan plan;
  for (const CombinationItem& item : catalogueItems()) plan.rule.items.push_back(item.name);
  plan.range.last = static_cast<int>(kMostChosenRows / plan.rule.items.size()) + 1;
  const BacktestResult result = runBacktest(history, plan);
  EXPECT_EQ(result.outcome.message,
            "回测各期选出的组合合计超过2000000个，请缩短期号范围、减少组合或提高阈值后再回测！");
}

// A failure in a helper thread reaches the caller instead of ending the
// program.
TEST(Backtest, AHelperThreadsFailureReachesTheCaller) {
  const DrawHistory history = testing::generateHistory(7, 40);
  BacktestPlan plan;
  plan.rule.form = SelectionForm::TopDue;
  plan.range.last = 6;
  BacktestOptions options;
  options.threads = 3;
  const auto caller = std::this_thread::get_id();
  options.control.cancelled = [caller] {
    if (std::this_thread::get_id() != caller) throw std::runtime_error("helper failed");
    return false;
  };
  EXPECT_THROW(runBacktest(history, plan, options), std::runtime_error);
}

}  // namespace
}  // namespace tolvane
