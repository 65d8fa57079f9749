#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backtest/backtest_run.h"
#include "files/program_folder.h"
#include "files/read_result.h"
#include "files/write_result.h"

namespace tolvane {

// Rates and sums as the backtest shows them, without the locale.
std::string percentText(double rate);  // 0.52 gives "52.0%"
std::string yuanText(double value);    // rounded to whole yuan

// The totals as plain lines, the chance baseline always among them.
std::vector<std::string> backtestTotalsLines(const BacktestTotals& totals, int multiple);

// One thing that shaped a result, as "label：value" in the totals and as a
// two-cell row in the CSV.
struct ReportField {
  std::string label;
  std::string value;
  friend bool operator==(const ReportField&, const ReportField&) = default;
};

// What shaped the result: the rule and every option of it, T, the multiple,
// the price of a bet and the issues replayed (with the range asked for).
std::vector<ReportField> backtestRuleFields(const BacktestResult& result);

// The prizes a bet wins and what it costs, as the run scored them.
ReportField prizeRulesField(const BacktestPlan& plan);

// What the window and the command line show of a finished run: the rule
// fields, the totals and the prize rules under them.
std::vector<std::string> backtestReportLines(const BacktestResult& result);

// The per-issue table as CSV: UTF-8 with a byte-order mark, CR LF line ends,
// first the rule fields and the prize rules as two-cell rows, an empty line,
// then a header row starting 期号,注数,投入,命中,奖金,累计投入,累计净收益 and
// one row per issue in issue order.
std::string backtestCsvText(const BacktestResult& result);
WriteResult writeBacktestCsv(const std::filesystem::path& file, const BacktestResult& result);

// "回测进度：881/8805期（10%）", as the command line tells a long run.
std::string backtestProgressLine(size_t done, size_t total);

// A whole-catalogue rule reruns the statistics at every issue, minutes over
// thousands of issues: the command line tells such a run's progress, a line
// at every tenth. Runs of fewer issues, and the marked-items rule, which
// carries its statistics from issue to issue, pass in a moment and tell
// nothing.
inline constexpr size_t kIssuesWorthProgress = 100;
class ProgressLines {
 public:
  explicit ProgressLines(const BacktestPlan& plan)
      : tells_(plan.rule.form != SelectionForm::MarkedItems) {}
  // The line to tell now that done of total issues are done; nothing when
  // the run tells none or no further tenth is reached.
  std::optional<std::string> after(size_t done, size_t total);

 private:
  bool tells_;
  size_t toldTenths_ = 0;
};

// The name the window's export writes: ".csv" added when the name chosen
// has no extension, so the file opens as the table it is.
std::filesystem::path withCsvExtension(const std::filesystem::path& chosen);

}  // namespace tolvane
