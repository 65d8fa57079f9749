#include "backtest/backtest_report.h"

#include <charconv>
#include <cmath>

#include "files/ini_store.h"
#include "files/text_file.h"

namespace tolvane {
namespace {

std::string fixed(double value, int precision) {
  char buffer[64];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision).ptr;
  return {buffer, end};
}

}  // namespace

std::string integerText(long long value) {
  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return {buffer, end};
}

std::string percentText(double rate) { return fixed(rate * 100.0, 1) + "%"; }

std::string yuanText(double value) { return integerText(std::llround(value)); }

std::vector<std::string> backtestTotalsLines(const BacktestTotals& totals, int multiple) {
  const long long bets = totals.bets.straights + totals.bets.groupPairs + totals.bets.groupSixes;
  std::vector<std::string> lines = {
      "回测期数：" + integerText(totals.issues) + "期，共投" + integerText(bets) + "注（倍数" +
          integerText(multiple) + "）",
      "投入：" + integerText(totals.cost) + "元，奖金：" + integerText(totals.prize) +
          "元，净收益：" + integerText(totals.net) + "元，返奖率：" +
          percentText(totals.returnRate),
      "命中期数：" + integerText(totals.hitIssues) + "期，中奖注数：" +
          integerText(totals.winningBets) + "注，最长连续未中：" +
          integerText(totals.longestDrought) + "期，最大回撤：" +
          integerText(totals.largestDrawdown) + "元",
      "随机选号同样注数：期望奖金" + yuanText(totals.chancePrize) + "元，期望净收益" +
          yuanText(totals.chancePrize - static_cast<double>(totals.cost)) + "元，期望返奖率" +
          percentText(totals.chanceReturnRate),
      totals.sentence,
  };
  return lines;
}

std::string backtestCsvText(const BacktestResult& result) {
  std::string text = "\xEF\xBB\xBF";
  text += "期号,注数,投入,命中,奖金,累计投入,累计净收益,开奖号码,中奖注数,随机期望累计净收益\r\n";
  for (const auto& row : result.rows) {
    text += row.issue + "," + integerText(row.bets) + "," + integerText(row.cost) + "," +
            std::string(hitKindText(row.hit)) + "," + integerText(row.prize) + "," +
            integerText(row.totalCost) + "," + integerText(row.totalNet) + "," + row.drawn + "," +
            integerText(row.winningBets) + "," + fixed(row.chanceNet, 2) + "\r\n";
  }
  return text;
}

WriteResult writeBacktestCsv(const std::filesystem::path& file, const BacktestResult& result) {
  return writeFileBytesAtomically(file, backtestCsvText(result));
}

Result<BacktestPlan> loadBacktestPlan(const ProgramFolder& folder) {
  const ReadResult read =
      readIniValueChecked(kSettingsSection, kBacktestPlanKey, folder.settingsFile());
  if (!read) return Result<BacktestPlan>::refused(read.message());
  return parseBacktestPlan(read.text());
}

WriteResult saveBacktestPlan(const ProgramFolder& folder, const BacktestPlan& plan) {
  return writeIniValue(kSettingsSection, kBacktestPlanKey, backtestPlanText(plan),
                       folder.settingsFile());
}

}  // namespace tolvane
