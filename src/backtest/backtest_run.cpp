#include "backtest/backtest_run.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <optional>
#include <thread>

#include "backtest/bet_slate.h"
#include "backtest/item_tracker.h"
#include "stats/statistics_run.h"

namespace tolvane {
namespace {

long long cellNumber(const std::string& cell) {
  long long value = 0;
  std::from_chars(cell.data(), cell.data() + cell.size(), value);
  return value;
}

std::vector<std::string> distinctItems(const std::vector<std::string>& items) {
  std::vector<std::string> distinct;
  for (const auto& item : items)
    if (std::find(distinct.begin(), distinct.end(), item) == distinct.end())
      distinct.push_back(item);
  return distinct;
}

struct Selections {
  std::vector<std::vector<ChosenRow>> perIssue;
  bool cancelled = false;
};

bool isCancelled(const BacktestOptions& options) {
  return options.cancelled && options.cancelled();
}

// The same items at every issue: each item's statistics are carried from
// one issue to the next and given the issue's draw only after its rows have
// been chosen.
Selections selectMarkedItems(const DrawHistory& history, const BacktestPlan& plan,
                             const std::vector<const CombinationItem*>& items, DrawSpan span,
                             const BacktestOptions& options) {
  Selections selections;
  std::vector<ItemTracker> trackers;
  trackers.reserve(items.size());
  for (const CombinationItem* item : items)
    trackers.emplace_back(*item, plan.omissionCount, options.groupings);
  const auto& draws = history.draws();
  auto feed = [&](size_t index) {
    const int straight = straightNumberValue(draws[index].straight);
    for (ItemTracker& tracker : trackers) tracker.addDraw(straight);
  };
  for (size_t i = 0; i < span.first; ++i) feed(i);
  const size_t total = span.last - span.first;
  for (size_t i = span.first; i < span.last; ++i) {
    if (isCancelled(options)) {
      selections.cancelled = true;
      return selections;
    }
    auto& chosen = selections.perIssue.emplace_back();
    for (const ItemTracker& tracker : trackers)
      if (const auto row = tracker.row()) chosen.push_back({row->itemName, row->label});
    feed(i);
    if (options.progress) options.progress(i + 1 - span.first, total);
  }
  return selections;
}

// Whole-catalogue rules: a full statistics run at every issue, over the
// draws before it, the issues shared out between threads.
Selections selectFromRuns(const DrawHistory& history, const BacktestPlan& plan, DrawSpan span,
                          const BacktestOptions& options) {
  Selections selections;
  const size_t total = span.last - span.first;
  selections.perIssue.resize(total);
  std::atomic<size_t> next{0};
  std::atomic<size_t> done{0};
  std::atomic<bool> stop{false};
  const auto& draws = history.draws();
  auto work = [&](bool reports) {
    for (;;) {
      if (stop.load() || isCancelled(options)) {
        stop = true;
        return;
      }
      const size_t k = next.fetch_add(1);
      if (k >= total) return;
      const size_t index = span.first + k;
      const DrawHistory before(std::vector<DrawRecord>(
          draws.begin(), draws.begin() + static_cast<std::ptrdiff_t>(index)));
      selections.perIssue[k] = chooseFromRun(before, plan, options.groupings);
      const size_t finished = done.fetch_add(1) + 1;
      if (reports && options.progress) options.progress(finished, total);
    }
  };
  const unsigned helpers = std::max(1u, options.threads) - 1;
  std::vector<std::thread> threads;
  threads.reserve(helpers);
  for (unsigned t = 0; t < helpers; ++t) threads.emplace_back(work, false);
  work(true);
  for (auto& thread : threads) thread.join();
  if (stop.load() && done.load() < total) selections.cancelled = true;
  if (!selections.cancelled && options.progress) options.progress(total, total);
  return selections;
}

void addTotals(BacktestTotals& totals, const BacktestIssueRow& row, long long& drought,
               long long& peak) {
  ++totals.issues;
  totals.cost += row.cost;
  totals.prize += row.prize;
  totals.winningBets += row.winningBets;
  if (row.hit != HitKind::None) {
    ++totals.hitIssues;
    drought = 0;
  } else {
    totals.longestDrought = std::max(totals.longestDrought, ++drought);
  }
  peak = std::max(peak, row.totalNet);
  totals.largestDrawdown = std::max(totals.largestDrawdown, peak - row.totalNet);
}

}  // namespace

DrawSpan replayedDraws(const DrawHistory& history, const IssueRange& range) {
  const size_t count = history.count();
  DrawSpan span;
  if (count < 2) return span;
  if (range.from.empty()) {
    const size_t last = static_cast<size_t>(std::max(range.last, 0));
    span.first = count - std::min(last, count - 1);
    span.last = count;
    return span;
  }
  const auto& draws = history.draws();
  span.first = count;
  span.last = count;
  for (size_t i = 1; i < count; ++i) {
    if (draws[i].issue >= range.from && draws[i].issue <= range.to) {
      if (span.first == count) span.first = i;
      span.last = i + 1;
    }
  }
  if (span.first == count) span.first = span.last = 0;
  return span;
}

std::vector<ChosenRow> chooseFromRun(const DrawHistory& before, const BacktestPlan& plan,
                                     const RandomGroupings& groupings) {
  const auto rows = computeStatisticsRows(before, plan.omissionCount, groupings);
  const SelectionRule& rule = plan.rule;
  // A row whose pattern gives no numbers (a random regrouping that was never
  // made shows "--" with an enormous due index) buys nothing: it must not
  // take one of the K places, or a top-K rule would buy nothing at all.
  SlipNumbersCache slips(groupings);
  const std::string previous = before.count() > 0 ? before.draws().back().straight : "";
  const auto buysSomething = [&](const auto& row) {
    const BetSlip* slip = slips.slipFor(row[1], row[2], previous);
    return slip != nullptr && slip->bets() > 0;
  };
  std::vector<ChosenRow> chosen;
  if (rule.form == SelectionForm::Threshold) {
    const size_t column = rule.column == ThresholdColumn::Due ? 3 : 6;
    for (const auto& row : rows)
      if (cellNumber(row[column]) >= rule.minimum && buysSomething(row))
        chosen.push_back({row[1], row[2]});
    return chosen;
  }
  // The K highest due indexes; equal ones keep the run's order.
  std::vector<std::pair<long long, size_t>> ranked;
  for (size_t r = 0; r < rows.size(); ++r)
    if (rule.family.empty() || rows[r][1].starts_with(rule.family))
      ranked.emplace_back(cellNumber(rows[r][3]), r);
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  const size_t keep = static_cast<size_t>(std::max(rule.top, 0));
  for (size_t k = 0; k < ranked.size() && chosen.size() < keep; ++k) {
    const auto& row = rows[ranked[k].second];
    if (buysSomething(row)) chosen.push_back({row[1], row[2]});
  }
  return chosen;
}

BacktestResult runBacktest(const DrawHistory& history, const BacktestPlan& plan,
                           const BacktestOptions& options) {
  BacktestResult result;
  result.outcome = planRefusal(plan);
  if (result.outcome.refused) return result;
  const SelectionRule& rule = plan.rule;
  std::vector<const CombinationItem*> items;
  if (rule.form == SelectionForm::MarkedItems) {
    for (const auto& name : distinctItems(rule.items)) {
      const CombinationItem* item = findItem(name);
      if (item == nullptr) {
        result.outcome = Outcome::refusal("没有名为“" + name + "”的组合形态！");
        return result;
      }
      items.push_back(item);
    }
    if (rule.optimise) {
      const bool straight = items.front()->isStraight();
      for (const CombinationItem* item : items) {
        if (item->isStraight() != straight) {
          result.outcome = Outcome::refusal(
              "在您选定的" + std::to_string(items.size()) +
              "个组合项目中，既有直选项目，又有组选项目，不能进行优化处理，请重新选择。");
          return result;
        }
      }
    }
  }
  const DrawSpan span = replayedDraws(history, plan.range);
  if (span.first == span.last) {
    result.outcome =
        Outcome::refusal(history.count() < 2 ? "开奖数据太少，无法回测！"
                                             : "指定的期号范围内没有可以回测的开奖数据！");
    return result;
  }

  const Selections selections = rule.form == SelectionForm::MarkedItems
                                    ? selectMarkedItems(history, plan, items, span, options)
                                    : selectFromRuns(history, plan, span, options);
  if (selections.cancelled) {
    result.cancelled = true;
    return result;
  }

  SlipNumbersCache cache(options.groupings);
  const auto& draws = history.draws();
  BacktestTotals& totals = result.totals;
  long long drought = 0;
  long long peak = 0;
  double chanceNet = 0.0;
  const long long multiple = plan.multiple;
  for (size_t k = 0; k < selections.perIssue.size(); ++k) {
    const size_t index = span.first + k;
    const DrawRecord& draw = draws[index];
    const std::string& previous = draws[index - 1].straight;
    std::vector<const BetSlip*> slips;
    BacktestIssueRow row;
    row.issue = draw.issue;
    row.drawn = draw.straight;
    for (const ChosenRow& chosen : selections.perIssue[k]) {
      if (const BetSlip* slip = cache.slipFor(chosen.itemName, chosen.label, previous)) {
        slips.push_back(slip);
        row.chosen.push_back(chosen.itemName + "→" + chosen.label);
      }
    }
    BetSlip combined;
    if (rule.optimise && !slips.empty()) {
      combined = optimisedSlip(slips, slips.front()->group, *rule.optimise);
      slips = {&combined};
    }
    const IssueScore score = scoreSlips(slips, draw.straight);
    row.bets = score.bets;
    row.cost = score.bets * plan.price * multiple;
    row.hit = score.hit;
    row.winningBets = score.winningBets;
    row.prize = score.prize * multiple;
    row.totalCost = totals.cost + row.cost;
    row.totalNet = totals.prize + row.prize - row.totalCost;
    const BetCounts counts{score.straights, score.groupPairs, score.groupSixes};
    const double chancePrize = expectedChancePrize(counts) * static_cast<double>(multiple);
    chanceNet += chancePrize - static_cast<double>(row.cost);
    row.chanceNet = chanceNet;
    totals.bets.straights += counts.straights;
    totals.bets.groupPairs += counts.groupPairs;
    totals.bets.groupSixes += counts.groupSixes;
    totals.chancePrize += chancePrize;
    addTotals(totals, row, drought, peak);
    result.rows.push_back(std::move(row));
  }
  totals.net = totals.prize - totals.cost;
  if (totals.cost > 0) {
    totals.returnRate = static_cast<double>(totals.prize) / static_cast<double>(totals.cost);
    totals.chanceReturnRate = totals.chancePrize / static_cast<double>(totals.cost);
  }
  totals.tails = chanceTails(totals.bets, totals.winningBets);
  totals.sentence = chanceSentence(totals.bets, totals.winningBets);
  result.outcome = Outcome::done(SoundCue::Success);
  return result;
}

}  // namespace tolvane
