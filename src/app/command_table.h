#pragma once

#include <array>
#include <string_view>

namespace tolvane {

// Every command of the window. Each is reached from the menu bar, most also
// from the context menu and the tool bar; all entry points of one command run
// the same handler.
enum class Command {
  UpdateResults,
  ImportDraws,  // draws from a text or CSV file; menu bar only
  Exit,
  ParameterPanel,
  StatisticsRun,
  VerifyCombinations,
  SelectAllPatterns,
  InvertPatternSelection,
  QuickSelect,
  ClearUnselectedPatterns,
  SaveSelectionAsSlips,
  CheckAllSlips,
  InvertSlipChecks,
  RemoveUncheckedSlips,
  OptimiseSlips,
  StraightToGroup,
  GroupToStraight,
  PrizeCheck,
  InvestmentPlans,
  Backtest,  // menu bar only
  VisitWebSite,
  OnlineUpgrade,
};

inline constexpr size_t kCommandCount = 22;

// The object-name stem of a command's actions ("tjzh" for the statistics run).
std::string_view commandId(Command command);

// All commands in table order.
const std::array<Command, kCommandCount>& allCommands();

// A tool-bar place: a separator, or a button running a command.
struct ToolBarPlace {
  bool separator = true;
  Command command = Command::Exit;
  std::string_view caption;
  std::string_view tip;
  std::string_view symbol;  // drawn on the button's picture
  unsigned colour = 0;      // 0xRRGGBB of the picture's tile
};

inline constexpr size_t kToolBarPlaces = 25;
const std::array<ToolBarPlace, kToolBarPlaces>& toolBarPlaces();

}  // namespace tolvane
