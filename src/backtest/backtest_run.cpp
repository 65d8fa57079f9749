/*
 * Replays a betting rule over a span of past draws in two stages: each issue's rows are first
 * chosen from the draws before it, then turned into slips and scored against the issue's own draw.
 * runBacktest checks the plan and the span, has selectMarkedItems or selectFromRuns do the
 * choosing, and scores only if that was neither refused nor cancelled. Selections carries the
 * choices across, one entry per issue, so entry k belongs to draw span.first + k. Scoring runs on
 * one thread in issue order, because the running totals, the drought and the peak pass from one
 * issue to the next.
 */
#include "backtest/backtest_run.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <exception>
#include <future>
#include <optional>

#include "backtest/bet_slate.h"
#include "backtest/item_tracker.h"
#include "files/number_text.h"
#include "stats/statistics_run.h"

namespace tolvane {
namespace {

// Text that does not start with a number, such as "--", leaves value at 0, and so does a number
// too large for long long. Anything after the digits is ignored.
long long cellNumber(const std::string& cell) {
  long long value = 0;
  std::from_chars(cell.data(), cell.data() + cell.size(), value);
  return value;
}

// Keeps the first place of each name: A, B, A gives A, B. A name listed twice would otherwise buy
// its row twice at every issue.
std::vector<std::string> distinctItems(const std::vector<std::string>& items) {
  std::vector<std::string> distinct;
  for (const auto& item : items)
    if (std::find(distinct.begin(), distinct.end(), item) == distinct.end())
      distinct.push_back(item);
  return distinct;
}

// refusal and cancelled are never both set. A cancelled choice may hold only some of the issues,
// so perIssue is not to be scored then.
struct Selections {
  std::vector<std::vector<ChosenRow>> perIssue;
  bool cancelled = false;
  std::string refusal;  // a threshold rule that reached too many rows
};

bool isCancelled(const BacktestOptions& options) { return options.control.isCancelled(); }

void report(const BacktestOptions& options, size_t done, size_t total) {
  options.control.report(static_cast<int>(done), static_cast<int>(total));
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
  // Warm-up: the trackers take in the draws before the span without choosing, so the first
  // replayed issue already has its whole past behind it.
  for (size_t i = 0; i < span.first; ++i) feed(i);
  const size_t total = span.last - span.first;
  for (size_t i = span.first; i < span.last; ++i) {
    if (isCancelled(options)) {
      selections.cancelled = true;
      return selections;
    }
    // An entry is added even when no tracker offers a row; skipping it would shift every later
    // issue onto the wrong draw.
    auto& chosen = selections.perIssue.emplace_back();
    for (const ItemTracker& tracker : trackers)
      if (const auto row = tracker.row()) chosen.push_back({row->itemName, row->label});
    feed(i);
    report(options, i + 1 - span.first, total);
  }
  return selections;
}

std::string tooManyRowsText(const std::string& issue) {
  return "第" + issue + "期达到阈值的组合超过" +
         wholeNumberText(static_cast<std::int64_t>(kMostRowsPerIssue)) + "个，请提高阈值后再回测！";
}

std::string tooManyChosenText() {
  return "回测各期选出的组合合计超过" +
         wholeNumberText(static_cast<std::int64_t>(kMostChosenRows)) +
         "个，请缩短期号范围、减少组合或提高阈值后再回测！";
}

// Whole-catalogue rules: a full statistics run at every issue, over the
// draws before it, the issues shared out between helpers. A helper that
// fails (memory running out) stops the others, and its exception reaches
// the caller through its future instead of ending the program.
Selections selectFromRuns(const DrawHistory& history, const BacktestPlan& plan, DrawSpan span,
                          const BacktestOptions& options) {
  Selections selections;
  const size_t total = span.last - span.first;
  // Sized before any helper starts: each worker then writes only its own element, without a lock,
  // and the vector never reallocates under them.
  selections.perIssue.resize(total);
  std::atomic<size_t> next{0};
  std::atomic<size_t> done{0};
  std::atomic<bool> stop{false};
  // The value total stands for "none", being above every real index.
  std::atomic<size_t> tooMany{total};  // the first issue with too many rows
  std::atomic<size_t> chosenRows{0};
  std::atomic<bool> overBudget{false};
  const auto& draws = history.draws();
  auto work = [&](bool reports) {
    try {
      for (;;) {
        // Looked at only before an issue is taken; one already under way runs to its end.
        if (stop.load() || isCancelled(options)) {
          stop = true;
          return;
        }
        // Hands each index to one worker. The counter runs past total as the workers finish, which
        // the next line catches.
        const size_t k = next.fetch_add(1);
        if (k >= total) return;
        const size_t index = span.first + k;
        // A copy that ends just before the issue, so the statistics cannot see the draw they are
        // to be scored against.
        const DrawHistory before(std::vector<DrawRecord>(
            draws.begin(), draws.begin() + static_cast<std::ptrdiff_t>(index)));
        selections.perIssue[k] = chooseFromRun(before, plan, options.groupings);
        if (selections.perIssue[k].size() > kMostRowsPerIssue) {
          // Lowers tooMany to the smallest k seen: with 7 stored, k = 3 replaces it and k = 9
          // leaves it. A failed exchange reloads first, so the comparison is made again with what
          // another worker stored.
          size_t first = tooMany.load();
          while (k < first && !tooMany.compare_exchange_weak(first, k)) {
          }
          stop = true;
          return;
        }
        const size_t rows = selections.perIssue[k].size();
        // fetch_add returns the sum before this issue, so its rows are added again for the test:
        // 990 before and 40 now are judged as 1030.
        if (chosenRows.fetch_add(rows) + rows > kMostChosenRows) {
          overBudget = true;
          stop = true;
          return;
        }
        // Counts the issues of all workers, so the calling thread's reports can jump, say from 3
        // to 7.
        const size_t finished = done.fetch_add(1) + 1;
        if (reports) report(options, finished, total);
      }
    } catch (...) {
      stop = true;
      throw;
    }
  };
  // The calling thread works too: 4 threads start 3 helpers, while 0 and 1 both start none.
  const unsigned helpers = std::max(1u, options.threads) - 1;
  std::vector<std::future<void>> futures;
  futures.reserve(helpers);
  for (unsigned t = 0; t < helpers; ++t)
    futures.push_back(std::async(std::launch::async, work, false));
  std::exception_ptr failure;
  try {
    work(true);
  } catch (...) {
    // Held back until the helpers have ended. This thread's failure goes first, then that of the
    // earliest helper in the list.
    failure = std::current_exception();
  }
  // Every helper is waited for before anything they write to goes away.
  for (auto& future : futures) {
    try {
      future.get();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
  // A refusal is looked for before cancellation, since a worker that meets a limit also sets stop.
  if (tooMany.load() < total) {
    selections.refusal = tooManyRowsText(draws[span.first + tooMany.load()].issue);
    return selections;
  }
  if (overBudget.load()) {
    selections.refusal = tooManyChosenText();
    return selections;
  }
  // A stop asked for after the last issue was finished changes nothing: done equals total and the
  // complete result is kept.
  if (stop.load() && done.load() < total) selections.cancelled = true;
  // The last issue may have been finished by a helper, which reports nothing, so the full count is
  // told here.
  if (!selections.cancelled) report(options, total, total);
  return selections;
}

// Expects rows in issue order with totalNet already filled in. The caller starts peak at 0, so a
// loss from the very first issue counts as a fall: nets of -100, 200 and 50 give falls of 100, 0
// and 150, and the largest is 150.
void addTotals(BacktestTotals& totals, const BacktestIssueRow& row, long long& drought,
               long long& peak) {
  ++totals.issues;
  totals.cost += row.cost;
  totals.prize += row.prize;
  totals.winningBets += row.winningBets;
  if (row.hit != HitKind::None) {
    ++totals.hitIssues;
    drought = 0;
  } else if (row.bets > 0) {
    totals.longestDrought = std::max(totals.longestDrought, ++drought);
  }
  // Raised before the subtraction, so the fall is never negative.
  peak = std::max(peak, row.totalNet);
  totals.largestDrawdown = std::max(totals.largestDrawdown, peak - row.totalNet);
}

}  // namespace

// In a statistics row, cell 1 is the item name, cell 2 the label and cell 3 the due index; cell 6
// is what a threshold on the other column reads.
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
    for (const auto& row : rows) {
      // The number is compared first, so slips are built only for rows that reach the threshold.
      if (cellNumber(row[column]) >= rule.minimum && buysSomething(row)) {
        chosen.push_back({row[1], row[2]});
        if (chosen.size() > kMostRowsPerIssue) break;
      }
    }
    return chosen;
  }
  // The K highest due indexes; equal ones keep the run's order.
  std::vector<std::pair<long long, size_t>> ranked;
  // An empty family lets every row in; otherwise the item name must begin with it.
  for (size_t r = 0; r < rows.size(); ++r)
    if (rule.family.empty() || rows[r][1].starts_with(rule.family))
      ranked.emplace_back(cellNumber(rows[r][3]), r);
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  // A negative top becomes 0 here; cast directly it would turn into a huge count.
  const size_t keep = static_cast<size_t>(std::max(rule.top, 0));
  // Walks past rows that buy nothing until K are found: with K = 2 and the ranking A, B, C where A
  // buys nothing, B and C are chosen.
  for (size_t k = 0; k < ranked.size() && chosen.size() < keep; ++k) {
    const auto& row = rows[ranked[k].second];
    if (buysSomething(row)) chosen.push_back({row[1], row[2]});
  }
  return chosen;
}

// Each check returns before the costly choosing starts, and each early return leaves the rows
// empty.
BacktestResult runBacktest(const DrawHistory& history, const BacktestPlan& given,
                           const BacktestOptions& options) {
  BacktestResult result;
  // From here on only this adjusted copy is read, so the result shows the plan that really ran.
  result.plan = planForItsRule(given);
  const BacktestPlan& plan = result.plan;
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
      // Optimising merges an issue's slips into a single slip of one kind, so straight and group
      // items cannot be mixed.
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
  const Result<DrawSpan> checked = replayedDraws(history, plan.range);
  if (!checked) {
    result.outcome = checked.outcome();
    return result;
  }
  const DrawSpan span = *checked;
  // The marked items buy at most one row each at every issue: too many for
  // the whole run is known before it starts.
  if (items.size() * (span.last - span.first) > kMostChosenRows) {
    result.outcome = Outcome::refusal(tooManyChosenText());
    return result;
  }

  Selections selections = rule.form == SelectionForm::MarkedItems
                              ? selectMarkedItems(history, plan, items, span, options)
                              : selectFromRuns(history, plan, span, options);
  if (!selections.refusal.empty()) {
    result.outcome = Outcome::refusal(selections.refusal);
    return result;
  }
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
  result.rows.reserve(selections.perIssue.size());
  for (size_t k = 0; k < selections.perIssue.size(); ++k) {
    const size_t index = span.first + k;
    const DrawRecord& draw = draws[index];
    // The draw just before the issue, needed by patterns that compare with it; the span must
    // therefore start after the first draw.
    const std::string& previous = draws[index - 1].straight;
    std::vector<const BetSlip*> slips;
    BacktestIssueRow row;
    row.issue = draw.issue;
    row.drawn = draw.straight;
    // The issue's choices are let go as they are scored: a long run keeps
    // only the texts of its rows.
    const std::vector<ChosenRow> chosenRows = std::move(selections.perIssue[k]);
    for (const ChosenRow& chosen : chosenRows) {
      if (const BetSlip* slip = cache.slipFor(chosen.itemName, chosen.label, previous)) {
        slips.push_back(slip);
        row.chosen.push_back(chosen.itemName + "→" + chosen.label);
      }
    }
    BetSlip combined;
    if (rule.optimise && !slips.empty()) {
      // Built from the separate slips before the list is replaced. combined lives until the end of
      // this pass, so the pointer holds through the scoring.
      combined = optimisedSlip(slips, slips.front()->group, *rule.optimise);
      slips = {&combined};
    }
    const IssueScore score = scoreSlips(slips, draw.straight);
    row.bets = score.bets;
    row.cost = score.bets * plan.price * multiple;
    row.hit = score.hit;
    row.wins = score.wins;
    row.winningBets = score.winningBets;
    row.prize = score.prize * multiple;
    // totals does not include this issue until addTotals runs, so the issue's own cost and prize
    // are added here. addTotals in turn needs totalNet from the next line.
    row.totalCost = totals.cost + row.cost;
    row.totalNet = totals.prize + row.prize - row.totalCost;
    const BetCounts counts{score.straights, score.groupPairs, score.groupSixes};
    // The expected prize is for single bets, hence the multiple; the cost subtracted below already
    // includes it.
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
  // Without any cost both rates stay 0 instead of dividing by zero. A prize of 52 on a cost of 100
  // gives 0.52.
  if (totals.cost > 0) {
    totals.returnRate = static_cast<double>(totals.prize) / static_cast<double>(totals.cost);
    totals.chanceReturnRate = totals.chancePrize / static_cast<double>(totals.cost);
  }
  // Judged on the summed bets of the whole run, so this has to wait until the loop is over.
  totals.tails = chanceTails(totals.bets, totals.winningBets);
  totals.sentence = chanceSentence(totals.bets, totals.winningBets);
  result.outcome = Outcome::done(SoundCue::Success);
  return result;
}

}  // namespace tolvane
