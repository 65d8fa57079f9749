#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/outcome.h"

namespace tolvane {

// How the rows bought at each issue are chosen.
enum class SelectionForm {
  MarkedItems,  // the same items at every issue, each with the pattern chosen there
  TopDue,       // the K rows of highest "欲出概率", optionally of one family
  Threshold,    // every row whose "欲出概率" or "当前遗漏" reaches a minimum
};

enum class ThresholdColumn { Due, Omission };

// A tolerance range of "投单优选": keep the numbers found in lo to hi of the
// selected rows' slips.
struct OptimiseRange {
  int low = 0;
  int high = 0;
  friend bool operator==(const OptimiseRange&, const OptimiseRange&) = default;
};

struct SelectionRule {
  SelectionForm form = SelectionForm::MarkedItems;
  std::vector<std::string> items;                 // MarkedItems: item names as the grid shows them
  std::optional<OptimiseRange> optimise;          // MarkedItems only
  int top = 10;                                   // TopDue
  std::string family;                             // TopDue: item names starting with it; empty: all
  ThresholdColumn column = ThresholdColumn::Due;  // Threshold
  long long minimum = 0;                          // Threshold
  friend bool operator==(const SelectionRule&, const SelectionRule&) = default;
};

// Which issues are replayed: the last N draws, or the draws whose issue
// numbers lie from..to (inclusive) when both are given.
struct IssueRange {
  int last = 300;
  std::string from;
  std::string to;
  friend bool operator==(const IssueRange&, const IssueRange&) = default;
};

// Everything a backtest needs besides the history: what it can save as
// one settings value and load again.
struct BacktestPlan {
  SelectionRule rule;
  IssueRange range;
  int omissionCount = 1;  // T
  int multiple = 1;       // per number bought
  int price = 2;          // yuan per bet
  friend bool operator==(const BacktestPlan&, const BacktestPlan&) = default;
};

// The plan as named text fields, the names those of the settings keys of
// section "hc" (settings::kPlanForm, ...), item names joined by "|" (no item
// name of the catalogue holds one).
struct BacktestPlanField {
  std::string_view key;
  std::string value;
};
std::vector<BacktestPlanField> backtestPlanFields(const BacktestPlan& plan);

// Reads one field into the plan; false when it is malformed. Unknown fields
// are passed over (a later version may add some).
bool readBacktestPlanField(BacktestPlan& plan, std::string_view key, std::string_view value);

// The refusal of a saved plan with a malformed field: the default plan is
// used instead.
Result<BacktestPlan> savedPlanRefusal(std::string_view field);

// The form the plan was saved in before it had a section of its own: one
// value, the fields as "key=value" joined by ";". A ";" in a typed field
// broke it, which is why it is only read now, to move an old plan over.
std::string backtestPlanText(const BacktestPlan& plan);
// A field that is there but malformed refuses the whole text.
Result<BacktestPlan> parseBacktestPlan(std::string_view text);

// Reads "lo-hi" (two whole numbers from 0 up, lo not above hi).
std::optional<OptimiseRange> parseOptimiseRange(std::string_view text);

// The plan with only what its rule uses: the items and "投单优选" of the
// marked-items rule, K and the family of the top-K rule, the column and
// minimum of the threshold rule; the others back at their defaults. Options
// of another rule, still set in the window's greyed controls, never shape a
// run.
BacktestPlan planForItsRule(BacktestPlan plan);

// Bounds that keep a run within reach: each row bought at each issue is kept
// until it is scored and named in the table, so neither K, the rows a
// threshold reaches at one issue, the rows of the whole run (some 200 MB at
// the most) nor T may grow without end. A threshold reaches far more rows
// than a player ranks: 39 missed draws in 40 are some hundreds of rows.
inline constexpr int kMostTopRows = 100;
inline constexpr size_t kMostRowsPerIssue = 1000;
inline constexpr size_t kMostChosenRows = 2'000'000;
inline constexpr int kMostOmissionCount = 1'000'000;

// T from the text of the parameter box or an argument, read as the box
// reads it; a number beyond ±kMostOmissionCount (however large) is refused
// with the bounds. 0 is read as 0: planRefusal tells what is wrong with it.
Result<int> readBacktestOmissionCount(std::string_view text);

// The refusal for a plan that cannot run (an unreadable tolerance range,
// T = 0, no items, multiple below 1, a family no item name starts with, an
// issue that is not seven digits, ...); not refused when it can. Options of
// another rule than the plan's are not looked at.
Outcome planRefusal(const BacktestPlan& plan);

// A tolerance range the window could not read is kept as one whose low end
// is below 0; planRefusal refuses it with this.
inline constexpr std::string_view kBadOptimiseRangeMessage =
    "容错范围应为“最少-最多”两个整数，如 2-3！";

}  // namespace tolvane
