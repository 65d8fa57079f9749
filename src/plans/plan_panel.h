#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/write_result.h"
#include "plans/plan_file.h"
#include "plans/plan_recolour.h"
#include "plans/plan_record.h"
#include "plans/plan_table.h"
#include "slips/operation_outcome.h"

namespace tolvane {

inline constexpr std::string_view kDefaultCurrentOrderToolTip = "按当前各号码投注倍数进行投注";
inline constexpr std::string_view kAllOrderToolTip = "全部按勾选的计划倍数进行投资";

// Everything the plan panel shows: the parameters, the plan table, the
// numbers grid, the plan list and the state of its buttons. The window
// displays it and hands user input to the operations below.
struct PlanPanel {
  PlanParameters parameters;
  PlanTable table = PlanTable::withOneEmptyRow();
  PlanNumbersGrid numbers;
  std::vector<PlanListEntry> list;
  std::optional<size_t> currentEntry;  // index into list

  bool makeEnabled = false;          // 制作
  bool currentOrderEnabled = false;  // 当前
  bool allOrderEnabled = false;      // 全部
  std::string currentOrderToolTip = std::string(kDefaultCurrentOrderToolTip);
  size_t topRow = 1;  // data row shown at the top and made current

  std::string currentPlanName() const;
  PlanRecord record() const;
};

// How a plan operation ended: the cue ("ok", "error"; empty for none) and a
// message for an information box (empty for none).
using PlanOutcome = OperationOutcome;

// Opening the panel: the list is refilled from the plan file, unchecked.
void openPlanPanel(PlanPanel& panel, const std::filesystem::path& planFile);

// A slip clicked while the panel is shown: its count, prize and issue go
// into the parameters, its numbers (ascending, multiple "1") into the
// numbers grid, the table is emptied to one row; "制作" is enabled, "当前"
// disabled.
void showSlipInPlanPanel(PlanPanel& panel, std::string_view slipName, std::string_view slipText);

// "制作": computes the plan for the slip-list entry from the parameters,
// recolours, stores it under the plan name and lists a new name. The made
// plan becomes the list's current entry, so that later edits are stored
// under its own name.
PlanOutcome makePlan(PlanPanel& panel, std::string_view slipEntry, const PlanClock& clock,
                     const std::filesystem::path& planFile);

// Loads the list's current entry into the panel. Without a current entry
// nothing happens (no cue).
PlanOutcome viewPlan(PlanPanel& panel, const PlanClock& clock,
                     const std::filesystem::path& planFile);

// Recolours the table and scrolls it.
void recolourPlanPanel(PlanPanel& panel, const PlanClock& clock);

// Deleting unchecked plans: ask planDeletionQuestion(panel.list) first and
// call this only after OK.
PlanOutcome deleteUncheckedPlans(PlanPanel& panel, const std::filesystem::path& planFile);

// The answers of the issue and date questions for a data row (counting from
// 0). A wrong-length answer changes nothing and gives no cue. Otherwise the
// plan is stored under the current entry's name (a date edit recolours
// first).
PlanOutcome editPlanIssues(PlanPanel& panel, size_t row, std::string_view answer,
                           const std::filesystem::path& planFile);
PlanOutcome editPlanDates(PlanPanel& panel, size_t row, std::string_view answer,
                          const PlanClock& clock, const std::filesystem::path& planFile);

// The numbers grid's multiple of a number row can be edited when its cell is
// not empty; the text is taken as typed.
bool setNumberMultiple(PlanPanel& panel, size_t numberRow, std::string_view text);

}  // namespace tolvane
