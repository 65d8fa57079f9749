#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "backtest/backtest_run.h"
#include "files/program_folder.h"
#include "files/read_result.h"
#include "files/write_result.h"

namespace tolvane {

// Whole numbers and rates as the backtest shows them, without the locale.
std::string integerText(long long value);
std::string percentText(double rate);  // 0.52 gives "52.0%"
std::string yuanText(double value);    // rounded to whole yuan

// The totals as plain lines, the chance baseline always among them.
std::vector<std::string> backtestTotalsLines(const BacktestTotals& totals, int multiple);

// The per-issue table as CSV: UTF-8 with a byte-order mark, CR LF line ends,
// a header row starting 期号,注数,投入,命中,奖金,累计投入,累计净收益 and one
// row per issue in issue order.
std::string backtestCsvText(const BacktestResult& result);
WriteResult writeBacktestCsv(const std::filesystem::path& file, const BacktestResult& result);

// The plan the window used last ("hc" of the settings file); the default
// plan when none is stored, a refusal when the stored one is unreadable.
Result<BacktestPlan> loadBacktestPlan(const ProgramFolder& folder);
WriteResult saveBacktestPlan(const ProgramFolder& folder, const BacktestPlan& plan);

}  // namespace tolvane
