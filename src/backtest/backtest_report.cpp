/*
 * Turns a finished backtest into text: lines for a report, a CSV file and progress messages. The
 * report and the CSV draw their rule and prize lines from the same field builders, so a change
 * there shows in both. The report adds the totals, while the CSV adds one row per replayed issue.
 * Nothing is replayed or scored here; the figures come from the result, apart from sums,
 * differences and rounding for display.
 */
#include "backtest/backtest_report.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "backtest/bet_slate.h"
#include "files/number_text.h"
#include "files/text_file.h"

namespace tolvane {
namespace {

// std::to_chars writes a point as the decimal mark in any locale; a decimal comma would split a
// CSV cell in two.
std::string fixed(double value, int precision) {
  char buffer[64];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision).ptr;
  return {buffer, end};
}

// A cell as CSV writes it: quoted when it holds a comma, a quote or a line
// break (a family name is the player's text).
std::string csvCell(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    // A quote inside a quoted cell is doubled: a"b becomes "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string joinedNames(const std::vector<std::string>& names) {
  std::string text;
  for (const auto& name : names) text += (text.empty() ? "" : "、") + name;
  return text;
}

std::string ruleText(const SelectionRule& rule) {
  switch (rule.form) {
    case SelectionForm::MarkedItems:
      return "勾选的组合形态（" + wholeNumberText(static_cast<long long>(rule.items.size())) +
             "个）：" + joinedNames(rule.items);
    case SelectionForm::TopDue:
      return "欲出概率前" + wholeNumberText(rule.top) + "名，" +
             (rule.family.empty() ? std::string("全部组合形态")
                                  : "限以“" + rule.family + "”开头的组合形态");
    case SelectionForm::Threshold:
      return std::string(rule.column == ThresholdColumn::Due ? "欲出概率" : "当前遗漏") + "不小于" +
             wholeNumberText(rule.minimum);
  }
  return {};
}

}  // namespace

// The rate is a fraction, not a percentage: 0.537 gives "53.7%".
std::string percentText(double rate) { return fixed(rate * 100.0, 1) + "%"; }

// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3.
std::string yuanText(double value) { return wholeNumberText(std::llround(value)); }

// The multiple is only printed beside the bets, not applied to them. The net by chance is the
// expected prize less the real cost, rounded after the subtraction: 540.4 against a cost of 1000
// reads -460.
std::vector<std::string> backtestTotalsLines(const BacktestTotals& totals, int multiple) {
  const long long bets = totals.bets.straights + totals.bets.groupPairs + totals.bets.groupSixes;
  // Without bets there is nothing to have missed: no streak is told.
  const std::string streak = bets == 0
                                 ? "未投注，没有连续未中"
                                 : "最长连续未中：" + wholeNumberText(totals.longestDrought) + "期";
  std::vector<std::string> lines = {
      "回测期数：" + wholeNumberText(totals.issues) + "期，共投" + wholeNumberText(bets) +
          "注（倍数" + wholeNumberText(multiple) + "）",
      "投入：" + wholeNumberText(totals.cost) + "元，奖金：" + wholeNumberText(totals.prize) +
          "元，净收益：" + wholeNumberText(totals.net) + "元，返奖率：" +
          percentText(totals.returnRate),
      "命中期数：" + wholeNumberText(totals.hitIssues) + "期，中奖注数：" +
          wholeNumberText(totals.winningBets) + "注，" + streak + "，最大回撤：" +
          wholeNumberText(totals.largestDrawdown) + "元",
      "随机选号同样注数：期望奖金" + yuanText(totals.chancePrize) + "元，期望净收益" +
          yuanText(totals.chancePrize - static_cast<double>(totals.cost)) + "元，期望返奖率" +
          percentText(totals.chanceReturnRate),
      totals.sentence,
  };
  return lines;
}

std::vector<ReportField> backtestRuleFields(const BacktestResult& result) {
  const BacktestPlan& plan = result.plan;
  std::vector<ReportField> fields = {{"选号规则", ruleText(plan.rule)}};
  // Only the marked-items rule has a tolerance range, so other rules get no such line, not even
  // one saying it is unused.
  if (plan.rule.form == SelectionForm::MarkedItems)
    fields.push_back({"投单优选", plan.rule.optimise
                                      ? "容错范围" + wholeNumberText(plan.rule.optimise->low) +
                                            "-" + wholeNumberText(plan.rule.optimise->high)
                                      : std::string("未用")});
  fields.push_back({"欲出指数统计", "近" + wholeNumberText(plan.omissionCount) + "次遗漏"});
  fields.push_back({"倍数", wholeNumberText(plan.multiple)});
  // A result without rows has no first or last issue to name; front() and back() must not be
  // called on an empty list.
  if (!result.rows.empty())
    fields.push_back(
        {"回测期号", replayedIssuesText(plan.range, result.rows.front().issue,
                                        result.rows.back().issue, result.rows.size())});
  return fields;
}

// The prizes are those of a single bet before the multiple, as the closing words of the text tell
// the reader.
ReportField prizeRulesField(const BacktestPlan& plan) {
  return {"奖金规则", "每注" + wholeNumberText(plan.price) + "元；直选每注奖金" +
                          wholeNumberText(kStraightPrize) + "元，组三" +
                          wholeNumberText(kGroupThreePrize) + "元，组六" +
                          wholeNumberText(kGroupSixPrize) + "元；投入与奖金均乘倍数"};
}

// Keeps the order rule, totals, prizes; the CSV instead puts the prizes directly after the rule
// and leaves the totals out.
std::vector<std::string> backtestReportLines(const BacktestResult& result) {
  std::vector<std::string> lines;
  for (const ReportField& field : backtestRuleFields(result))
    lines.push_back(field.label + "：" + field.value);
  for (std::string& line : backtestTotalsLines(result.totals, result.plan.multiple))
    lines.push_back(std::move(line));
  const ReportField prizes = prizeRulesField(result.plan);
  lines.push_back(prizes.label + "：" + prizes.value);
  return lines;
}

std::string backtestCsvText(const BacktestResult& result) {
  // The UTF-8 byte order mark lets spreadsheet programs recognise the encoding, without which the
  // Chinese text may appear garbled.
  std::string text = "\xEF\xBB\xBF";
  std::vector<ReportField> fields = backtestRuleFields(result);
  fields.push_back(prizeRulesField(result.plan));
  for (const ReportField& field : fields)
    text += csvCell(field.label) + "," + csvCell(field.value) + "\r\n";
  // An empty line separates the two-column settings from the table of issues.
  text += "\r\n";
  text += "期号,注数,投入,命中,奖金,累计投入,累计净收益,开奖号码,中奖注数,随机期望累计净收益\r\n";
  for (const auto& row : result.rows) {
    // The ten values must stay in the order of the heading above. They are not quoted, so neither
    // the wins text nor the drawn number may contain a comma or a line break.
    text += row.issue + "," + wholeNumberText(row.bets) + "," + wholeNumberText(row.cost) + "," +
            winsText(row.wins) + "," + wholeNumberText(row.prize) + "," +
            wholeNumberText(row.totalCost) + "," + wholeNumberText(row.totalNet) + "," + row.drawn +
            "," + wholeNumberText(row.winningBets) + "," + fixed(row.chanceNet, 2) + "\r\n";
  }
  return text;
}

WriteResult writeBacktestCsv(const std::filesystem::path& file, const BacktestResult& result) {
  return writeFileBytesAtomically(file, backtestCsvText(result));
}

// The percentage is cut, not rounded: 299 of 300 shows 99%, so 100% appears only when done reaches
// the total. A total of 0 shows 0% and avoids the division.
std::string backtestProgressLine(size_t done, size_t total) {
  const auto count = [](size_t value) { return wholeNumberText(static_cast<long long>(value)); };
  return "回测进度：" + count(done) + "/" + count(total) + "期（" +
         count(total == 0 ? 0 : done * 100 / total) + "%）";
}

// Gives a line only when a further tenth has been reached. With 300 issues, 29 done is still tenth
// 0 and 30 done is tenth 1; a jump from 30 to 95 gives one line, not two. The tenth told is never
// lowered here, so a second run needs a fresh object.
std::optional<std::string> ProgressLines::after(size_t done, size_t total) {
  if (!tells_ || total < kIssuesWorthProgress) return std::nullopt;
  const size_t tenths = std::min(done, total) * 10 / total;
  if (tenths <= toldTenths_) return std::nullopt;
  toldTenths_ = tenths;
  return backtestProgressLine(done, total);
}

// Any extension is kept, not just .csv: "result" becomes "result.csv", "result.txt" stays, and so
// does "run1.2", whose ".2" counts as one.
std::filesystem::path withCsvExtension(const std::filesystem::path& chosen) {
  if (chosen.has_extension()) return chosen;
  std::filesystem::path named = chosen;
  // Appends to the file name itself; the / operator would make a new path component.
  named += ".csv";
  return named;
}

}  // namespace tolvane
