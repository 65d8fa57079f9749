#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "files/program_folder.h"
#include "files/write_result.h"
#include "plans/plan_panel.h"

namespace tolvane {

inline constexpr std::string_view kNoPlanShownMessage = "请点击计划表选择一个投资计划！";
inline constexpr std::string_view kNoPlanListedMessage = "您至少需要制作一个计划！";
// "全部" buys the checked plans; with none checked an order of nothing but a
// zero total would be printed.
inline constexpr std::string_view kNoPlanCheckedMessage = "请先勾选要购买的计划";
// A plan whose issues have all been drawn has nothing left to buy.
inline constexpr std::string_view kAllIssuesPastMessage =
    "这个计划的各期都已开奖，没有可以购买的期号！";

struct PlanOrder {
  Outcome outcome;   // a refusal writes no order
  std::string text;  // the order, lines ended by CR LF
};

// "2024-05-01" becomes "2024年05月01日".
std::string orderDateText(std::string_view planDate);

// The number lines of an order: the numbers in the block layout of the slip
// files, each line place holding a number behind ten spaces, an empty line
// after every fifth line place but the last.
std::vector<std::string> orderNumberLines(const std::vector<std::string>& numbers);

// "当前": the order of the plan shown for its coming issue, each number at
// its own multiple (numbers at 0 or less are left out). Sorts the numbers
// grid by multiple, largest first. The table must have been recoloured.
PlanOrder orderCurrentPlan(PlanPanel& panel, std::string_view shortDate);

// "全部": one order per checked plan of the list for its coming issue, at
// the plan's multiple, and the total. Each checked plan is loaded into the
// table and numbers grid in turn; the last one stays there. Plans whose
// issues have all been drawn are skipped. Refused when the list is empty or
// no plan is checked.
PlanOrder orderCheckedPlans(PlanPanel& panel, const PlanClock& clock,
                            const std::filesystem::path& planFile);

// Writes the order as text to data\tempwb.txt and as rich text to
// data\tempwb.rtf, the file the system's viewer then opens.
WriteResult writeOrderFiles(const ProgramFolder& folder, std::string_view text);

}  // namespace tolvane
