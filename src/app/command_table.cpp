/*
 * Maps each command to the stem of its actions' object names and lays out the tool bar. The three
 * functions hold fixed data only: the strings are literals, and the two tables are built once, on
 * first call, and handed out by const reference. A caller can walk allCommands() and ask
 * commandId() for each entry, while toolBarPlaces() links its buttons to the same enumerators.
 */
#include "app/command_table.h"

namespace tolvane {

// The switch has no default. A value outside the enumerators falls through to the empty view after
// it. The views point at literals, so they stay valid for the whole run.
std::string_view commandId(Command command) {
  switch (command) {
    case Command::UpdateResults:
      return "gx";
    case Command::ImportDraws:
      return "drsj";
    case Command::Exit:
      return "tc";
    case Command::ParameterPanel:
      return "cssz";
    case Command::StatisticsRun:
      return "tjzh";
    case Command::VerifyCombinations:
      return "yzzh";
    // The digits in the stems have gaps: zhcz uses 0, 1, 2, 4 and 6, tdcz uses 0, 1, 3 and 5. A
    // stem therefore can't be computed from the enumerator's position.
    case Command::SelectAllPatterns:
      return "zhcz0";
    case Command::InvertPatternSelection:
      return "zhcz1";
    case Command::QuickSelect:
      return "zhcz2";
    case Command::ClearUnselectedPatterns:
      return "zhcz4";
    case Command::SaveSelectionAsSlips:
      return "zhcz6";
    case Command::CheckAllSlips:
      return "tdcz0";
    case Command::InvertSlipChecks:
      return "tdcz1";
    case Command::RemoveUncheckedSlips:
      return "tdcz3";
    case Command::OptimiseSlips:
      return "tdcz5";
    case Command::StraightToGroup:
      return "zxzzx";
    // Differs from the stem above by a single h, so a slip in typing would address the opposite
    // conversion.
    case Command::GroupToStraight:
      return "zxzzhx";
    case Command::PrizeCheck:
      return "tddj";
    case Command::InvestmentPlans:
      return "tzjh";
    case Command::Backtest:
      return "clhc";
    case Command::VisitWebSite:
      return "fwwz";
    case Command::OnlineUpgrade:
      return "zxsj";
  }
  return "";
}

// Follows the enum's declaration order. An entry left out while kCommandCount stays the same would
// still compile: the last slot would become value 0, a second UpdateResults.
const std::array<Command, kCommandCount>& allCommands() {
  static const std::array<Command, kCommandCount> commands = {
      Command::UpdateResults,
      Command::ImportDraws,
      Command::Exit,
      Command::ParameterPanel,
      Command::StatisticsRun,
      Command::VerifyCombinations,
      Command::SelectAllPatterns,
      Command::InvertPatternSelection,
      Command::QuickSelect,
      Command::ClearUnselectedPatterns,
      Command::SaveSelectionAsSlips,
      Command::CheckAllSlips,
      Command::InvertSlipChecks,
      Command::RemoveUncheckedSlips,
      Command::OptimiseSlips,
      Command::StraightToGroup,
      Command::GroupToStraight,
      Command::PrizeCheck,
      Command::InvestmentPlans,
      Command::Backtest,
      Command::VisitWebSite,
      Command::OnlineUpgrade,
  };
  return commands;
}

// An empty {} takes the struct's defaults and so is a separator, but its command still reads Exit;
// test separator before using command. Captions repeat (全选, 反选 and 清除 occur twice), so only the
// command tells two such buttons apart. The numbers beside the separators count from 1: place 3 is
// index 2.
const std::array<ToolBarPlace, kToolBarPlaces>& toolBarPlaces() {
  static const std::array<ToolBarPlace, kToolBarPlaces> places = {{
      {},  // 1
      {false, Command::UpdateResults, "更新", "更新开奖数据", "新", 0x2E8B57},
      {},  // 3
      {false, Command::ParameterPanel, "参数", "设置统计参数", "参", 0x6A5ACD},
      {false, Command::StatisticsRun, "统计", "执行统计", "统", 0xD2691E},
      {false, Command::VerifyCombinations, "验证", "开奖后验证组合准确性", "验", 0x228B22},
      {},  // 7
      {false, Command::SelectAllPatterns, "全选", "选中全部项目", "全", 0x1E90FF},
      {false, Command::InvertPatternSelection, "反选", "项目全部反向选择", "反", 0x1E90FF},
      {false, Command::QuickSelect, "快选", "快速选取多少名的项目", "快", 0x1E90FF},
      {false, Command::ClearUnselectedPatterns, "清除", "清除所有未选的项目", "清", 0x1E90FF},
      {false, Command::SaveSelectionAsSlips, "投单", "另存选定项目为投注单", "单", 0xC71585},
      {},  // 13
      {false, Command::CheckAllSlips, "全选", "选中全部投注单", "全", 0xDAA520},
      {false, Command::InvertSlipChecks, "反选", "投注单全部反向选择", "反", 0xDAA520},
      {false, Command::RemoveUncheckedSlips, "清除", "清除所有未选的投注单", "清", 0xDAA520},
      {false, Command::OptimiseSlips, "优选", "根据选定投注单进优化选择，生成新的投注单", "优",
       0xDAA520},
      {false, Command::StraightToGroup, "组选", "直选号转组选", "组", 0x8B4513},
      {false, Command::GroupToStraight, "直选", "组选号转直选", "直", 0x8B4513},
      {false, Command::PrizeCheck, "兑奖", "对所有投注单是否中奖进行验证", "奖", 0xDC143C},
      {},  // 21
      {false, Command::InvestmentPlans, "投资", "展示投资计划", "资", 0xB22222},
      {},  // 23
      {false, Command::Exit, "退出", "退出本程序", "退", 0x555555},
      {},  // 25
  }};
  return places;
}

}  // namespace tolvane
