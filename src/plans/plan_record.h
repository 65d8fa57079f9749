#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "plans/plan_table.h"

namespace tolvane {

// The ten parameter fields of the plan panel, in the order of their controls.
enum PlanField : size_t {
  kFieldBetCount = 0,   // 投资(注)          a
  kFieldPrize,          // 每注奖金(元)      w
  kFieldIssueCount,     // 计划期数(期)      n
  kFieldNetProfit,      // 纯利润(元)        d
  kFieldPerIssue,       // 每期赚(元)        e
  kFieldStep,           // 递增倍数(倍)      f
  kFieldFirstIssue,     // 起始期号          s
  kFieldFirstMultiple,  // 起始倍数(倍)      g0
  kFieldReturnRate,     // 回报率%>=         h
  kFieldPrice,          // 每注金额(元)      p
};
inline constexpr size_t kPlanFieldCount = 10;

// The parameters as the panel holds them: check states and the texts exactly
// as typed (they are read as numbers only when a plan is made).
struct PlanParameters {
  bool returnRateChecked = true;  // 回报率%>=
  bool perIssueChecked = false;   // 每期赚(元)
  bool netProfitChecked = false;  // 纯利润(元)
  bool appendChecked = false;     // 追加计划
  std::array<std::string, kPlanFieldCount> texts = {"16", "1040", "60", "100", "10",
                                                    "1",  "",     "1",  "0",   "2"};

  friend bool operator==(const PlanParameters&, const PlanParameters&) = default;
};

// A stored plan: parameters, table rows and numbers (their multiples are not
// stored).
struct PlanRecord {
  PlanParameters parameters;
  std::vector<PlanRowCells> rows;
  std::vector<std::string> numbers;

  friend bool operator==(const PlanRecord&, const PlanRecord&) = default;
};

// parameters + "!" + row 1 + "!" + ... + row k + "!" + numbers, the 14
// parameter fields and the nine cells of a row joined by "|". The separators
// "!" and "|" and line breaks cannot be told apart from the record's own, so
// any typed into a text are stored as spaces.
std::string formatPlanRecord(const PlanRecord& record);
// The same for a plan whose numbers are those of a numbers grid, without
// making a text of each first.
std::string formatPlanRecord(const PlanParameters& parameters,
                             const std::vector<PlanRowCells>& rows, const PlanNumbersGrid& numbers);

// The reverse; missing fields read as empty texts and unchecked boxes, a
// short row gets empty cells, a short last number is dropped.
PlanRecord parsePlanRecord(std::string_view value);

}  // namespace tolvane
