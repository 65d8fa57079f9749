#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/outcome.h"
#include "files/write_result.h"
#include "plans/plan_edits.h"
#include "plans/plan_file.h"
#include "plans/plan_recolour.h"
#include "plans/plan_record.h"
#include "plans/plan_table.h"

namespace tolvane {

inline constexpr std::string_view kDefaultCurrentOrderToolTip = "按当前各号码投注倍数进行投注";
inline constexpr std::string_view kAllOrderToolTip = "全部按勾选的计划倍数进行投资";
// A number's multiple is a count of purchases: a plain number, 0 or more.
inline constexpr std::string_view kBadMultipleMessage = "倍数必须是不小于0的数字，例如 3！";

// Everything the plan panel shows: the parameters, the plan table, the
// numbers grid, the plan list and the state of its buttons. The window
// displays it and hands user input to the operations below.
struct PlanPanel {
  PlanParameters parameters;
  PlanTable table = PlanTable::withOneEmptyRow();
  PlanNumbersGrid numbers;
  std::vector<PlanListEntry> list;
  std::optional<size_t> currentEntry;  // index into list
  // The stored plan whose rows the table shows (made, viewed or loaded for an
  // order); empty when the table belongs to no stored plan. Edits are stored
  // under this name, never under whatever entry the list has current.
  std::string tablePlan;

  bool makeEnabled = false;          // 制作
  bool currentOrderEnabled = false;  // 当前
  bool allOrderEnabled = false;      // 全部
  std::string currentOrderToolTip = std::string(kDefaultCurrentOrderToolTip);
  size_t topRow = 1;  // data row shown at the top and made current

  std::string currentPlanName() const;
  PlanRecord record() const;
};

// Opening the panel: the list is refilled from the plan file, unchecked.
// The table keeps what it showed; it stays editable only while its plan is
// still in the file.
void openPlanPanel(PlanPanel& panel, const std::filesystem::path& planFile);

// A slip clicked while the panel is shown: its count, prize and issue go
// into the parameters, its numbers (ascending, multiple "1") into the
// numbers grid, the table is emptied to one row; "制作" is enabled, "当前"
// disabled and its tip no longer names a plan.
void showSlipInPlanPanel(PlanPanel& panel, std::string_view slipName, std::string_view slipText);

// "制作": computes the plan for the slip-list entry from the parameters,
// recolours, stores it under the plan name and lists a new name. The made
// plan becomes the list's current entry, so that later edits are stored
// under its own name.
Outcome makePlan(PlanPanel& panel, std::string_view slipEntry, const PlanClock& clock,
                 const std::filesystem::path& planFile);

// The question to ask before "制作" for the slip-list entry, when it would
// replace a stored plan that is not the one being remade: plan names drop
// the issue, so the plan of 2026300期X would replace that of 2026299期X.
// A stored plan with the same first issue is being remade, and one that
// "追加计划" continues is kept in the new plan; neither needs a question.
std::optional<std::string> planReplacementQuestion(const PlanPanel& panel,
                                                   std::string_view slipEntry,
                                                   const std::filesystem::path& planFile);

// Loads the list's current entry into the panel. Without a current entry
// nothing happens (no cue).
Outcome viewPlan(PlanPanel& panel, const PlanClock& clock, const std::filesystem::path& planFile);

// Recolours the table and scrolls it.
void recolourPlanPanel(PlanPanel& panel, const PlanClock& clock);

// Deleting unchecked plans: ask planDeletionQuestion(panel.list) first and
// call this only after OK.
Outcome deleteUncheckedPlans(PlanPanel& panel, const std::filesystem::path& planFile);

// The refusal of an edit of dates or issues that cannot be made now (no
// stored plan in the table, or no such data row); not refused when it can.
// Asked before the question, so that no answer is thrown away.
Outcome planEditRefusal(const PlanPanel& panel, size_t row);

// The answers of the issue and date questions for a data row (counting from
// 0). An empty answer changes nothing and gives no cue; an issue that is not
// seven digits or a date that is not a real date is refused with its
// message, and nothing changes. Without a stored plan in the table the edit
// is refused and nothing changes.
// Otherwise the plan is stored under the name of the plan the table shows
// (a date edit recolours first).
Outcome editPlanIssues(PlanPanel& panel, size_t row, std::string_view answer,
                       const std::filesystem::path& planFile);
Outcome editPlanDates(PlanPanel& panel, size_t row, std::string_view answer, const PlanClock& clock,
                      const std::filesystem::path& planFile);

// The numbers grid's multiple of a number row can be edited when its cell is
// not empty; a row without one is left alone. A text that is no multiple
// (isPlanMultipleText) is refused with kBadMultipleMessage and nothing
// changes.
Outcome setNumberMultiple(PlanPanel& panel, size_t numberRow, std::string_view text);

// A multiple typed for a number: digits with at most one decimal point,
// surrounding spaces allowed. Anything else would print an order whose
// multiple text and amount disagree.
bool isPlanMultipleText(std::string_view text);

}  // namespace tolvane
