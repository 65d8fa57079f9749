/*
 * Carries out the actions of the plan panel: opening the list, showing a slip, and making,
 * viewing, editing and deleting plans. They share one PlanPanel, where currentEntry points into
 * the list and tablePlan names the stored plan the table belongs to. The two can differ, and edits
 * are stored under tablePlan. It is therefore cleared whenever the table stops matching a listed
 * or stored plan, and set again only after a plan is loaded or successfully written.
 */
#include "plans/plan_panel.h"

#include <algorithm>

#include "base/ascii_text.h"
#include "plans/plan_calculator.h"
#include "plans/plan_edits.h"
#include "plans/plan_slip.h"
#include "plans/plan_text.h"
#include "slips/slip_file_reader.h"

namespace tolvane {
namespace fs = std::filesystem;

// An index past the end of the list counts as no current entry and gives an empty name.
std::string PlanPanel::currentPlanName() const {
  if (!currentEntry || *currentEntry >= list.size()) return {};
  return list[*currentEntry].name;
}

// Only the numbers themselves go into the record; the multiples set for them in the grid do not.
PlanRecord PlanPanel::record() const {
  PlanRecord result{parameters, table.cellTexts(), {}};
  result.numbers.reserve(numbers.size());
  for (size_t row = 0; row < numbers.size(); ++row) {
    result.numbers.emplace_back(numbers.number(row));
  }
  return result;
}

namespace {

// The slip's numbers in ascending order, each at multiple "1". A slip of
// plain digits (any this program writes) is ordered by counting, so that a
// slip of millions of numbers takes no longer than reading it.
PlanNumbersGrid ascendingNumbersGrid(std::string_view slipText) {
  // The index is the number itself: 47 gives the digits 0, 4 and 7, so "047", added as often as
  // the slip holds it. The text reserved is three characters per number. Slips that yield no
  // counts are sorted as text below, which keeps duplicates as well.
  if (const auto counts = plainSlipNumberCounts(slipText)) {
    size_t total = 0;
    for (const size_t count : *counts) total += count;
    PlanNumbersGrid grid;
    grid.reserveText(3 * total);
    for (size_t value = 0; value < counts->size(); ++value) {
      const char text[] = {static_cast<char>('0' + value / 100),
                           static_cast<char>('0' + value / 10 % 10),
                           static_cast<char>('0' + value % 10)};
      grid.add(std::string_view(text, 3), "1", (*counts)[value]);
    }
    return grid;
  }
  std::vector<std::string> numbers = slipNumbers(slipText);
  std::sort(numbers.begin(), numbers.end());
  return numbersGridOf(numbers);
}

}  // namespace

void openPlanPanel(PlanPanel& panel, const fs::path& planFile) {
  panel.list.clear();
  panel.currentEntry.reset();
  bool tablePlanListed = false;
  for (auto& name : readPlanNames(planFile)) {
    // The comparison must come before the name is moved into the list, since the moved-from string
    // no longer holds a usable name.
    tablePlanListed = tablePlanListed || name == panel.tablePlan;
    panel.list.push_back({std::move(name), false});
  }
  // A plan deleted from the file meanwhile must not come back by an edit.
  if (!tablePlanListed) panel.tablePlan.clear();
}

// Fills in only the bet count, prize and first issue; the other parameters keep their values for
// the next plan. The bet count becomes empty when slipCount gives none. The table is emptied and
// loses its plan name, so an edit cannot reach the plan shown before.
void showSlipInPlanPanel(PlanPanel& panel, std::string_view slipName, std::string_view slipText) {
  PlanParameters& parameters = panel.parameters;
  const auto count = slipCount(slipText);
  parameters.texts[kFieldBetCount] = count ? std::to_string(*count) : std::string();
  const bool straight = slipName.find("●") != std::string_view::npos;
  parameters.texts[kFieldPrize] = straight ? "1040" : "173";
  parameters.texts[kFieldFirstIssue] = firstCharacters(slipName, 7);

  panel.numbers = ascendingNumbersGrid(slipText);
  panel.table = PlanTable::withOneEmptyRow();
  panel.tablePlan.clear();
  panel.topRow = 1;
  panel.currentOrderEnabled = false;
  // The tip named the plan the table showed; that plan is gone from it.
  panel.currentOrderToolTip = std::string(kDefaultCurrentOrderToolTip);
  panel.makeEnabled = true;
}

void recolourPlanPanel(PlanPanel& panel, const PlanClock& clock) {
  panel.topRow = recolourPlanTable(panel.table, panel.numbers, clock).topRow;
}

// Calculation and name are checked before the panel changes, so either refusal leaves the old
// table in place. After that the new table is shown even if the write fails, but then without a
// plan name.
Outcome makePlan(PlanPanel& panel, std::string_view slipEntry, const PlanClock& clock,
                 const fs::path& planFile) {
  Result<PlanTable> calculation = calculatePlan(panel.parameters, panel.table, clock.today);
  if (!calculation) return calculation.outcome();
  const std::string name = planNameOfSlip(slipEntry);
  if (!isStorablePlanName(name)) return Outcome::refusal(std::string(kUnstorablePlanNameMessage));

  // Must be read before storePlan, because afterwards the name would be found even for a new plan.
  const std::vector<std::string> stored = readPlanNames(planFile);
  const bool isNew = std::find(stored.begin(), stored.end(), name) == stored.end();
  panel.table = std::move(calculation).value();
  panel.tablePlan.clear();
  recolourPlanPanel(panel, clock);
  const WriteResult written =
      storePlan(planFile, name, panel.parameters, panel.table.cellTexts(), panel.numbers);
  // An unstored plan belongs to no name; "制作" stays enabled for another try.
  if (!written) return failedWriteOutcome(written);
  panel.makeEnabled = false;
  panel.tablePlan = name;

  auto listed = std::find_if(panel.list.begin(), panel.list.end(),
                             [&name](const PlanListEntry& entry) { return entry.name == name; });
  // A plan already in the file but absent from the list gets no entry here; the current entry is
  // then cleared below.
  if (isNew && listed == panel.list.end()) {
    panel.list.push_back({name, false});
    listed = panel.list.end() - 1;
  }
  if (listed != panel.list.end()) {
    panel.currentEntry = static_cast<size_t>(listed - panel.list.begin());
  } else {
    panel.currentEntry.reset();  // never store later edits under another plan's name
  }
  return Outcome::ok();
}

// Asks only when a stored plan would be replaced by one with another first issue. The issues are
// compared as text: stored "2026001" against a field of "2026001" asks nothing, against "2026002"
// it asks. Append mode keeps the existing rows and never asks.
std::optional<std::string> planReplacementQuestion(const PlanPanel& panel,
                                                   std::string_view slipEntry,
                                                   const fs::path& planFile) {
  if (panel.parameters.appendChecked) return std::nullopt;
  const std::string name = planNameOfSlip(slipEntry);
  const std::optional<PlanRecord> stored = loadPlan(planFile, name);
  if (!stored) return std::nullopt;
  if (stored->parameters.texts[kFieldFirstIssue] == panel.parameters.texts[kFieldFirstIssue]) {
    return std::nullopt;
  }
  return "计划“" + name + "”已存在，要替换吗？";
}

// Without a valid current entry nothing changes and nothing is refused. A listed plan that the
// file no longer holds is shown as an empty record. Unlike orderCheckedPlans, this also replaces
// the parameter fields.
Outcome viewPlan(PlanPanel& panel, const PlanClock& clock, const fs::path& planFile) {
  if (!panel.currentEntry || *panel.currentEntry >= panel.list.size()) return {};
  const std::string name = panel.currentPlanName();
  const PlanRecord record = loadPlan(planFile, name).value_or(PlanRecord{});
  panel.parameters = record.parameters;
  panel.table = PlanTable::fromCells(record.rows);
  panel.numbers = numbersGridOf(record.numbers);
  panel.tablePlan = name;
  panel.makeEnabled = false;
  recolourPlanPanel(panel, clock);
  panel.currentOrderToolTip = "“" + name + "”计划按当前选择的各号码倍数进行投资";
  panel.allOrderEnabled = true;
  panel.currentOrderEnabled = true;
  return Outcome::ok();
}

Outcome deleteUncheckedPlans(PlanPanel& panel, const fs::path& planFile) {
  // This also stops on an empty list, for which the call below would remove the whole plan file.
  if (!planDeletionQuestion(panel.list)) return {};
  // The name is kept because indices shift as entries go: if only the third of three plans is
  // checked and current, its index changes from 2 to 0.
  const std::string current = panel.currentPlanName();
  const WriteResult written = deleteUncheckedPlans(planFile, panel.list);
  panel.currentEntry.reset();
  bool tablePlanListed = false;
  for (size_t i = 0; i < panel.list.size(); ++i) {
    if (panel.list[i].name == current) panel.currentEntry = i;
    tablePlanListed = tablePlanListed || panel.list[i].name == panel.tablePlan;
  }
  if (!tablePlanListed) panel.tablePlan.clear();
  // Reported only after the panel has been matched to the list, since some entries may be gone
  // even when the deletion failed.
  if (!written) return failedWriteOutcome(written);
  return Outcome::ok();
}

namespace {

// Stores the edited table under its plan; on a failed write the table goes
// back to what the file holds, so that the screen never shows an edit that
// was not kept.
Outcome storeEditedPlan(PlanPanel& panel, const PlanTable& before, const fs::path& planFile) {
  // The parameter fields may hold another plan's values ("全部" loads tables
  // only) or values typed for the next plan; the edited plan keeps its own.
  PlanRecord record = panel.record();
  if (const auto stored = loadPlan(planFile, panel.tablePlan))
    record.parameters = stored->parameters;
  const WriteResult written = storePlan(planFile, panel.tablePlan, record);
  if (!written) {
    panel.table = before;
    return failedWriteOutcome(written);
  }
  return Outcome::ok();
}

}  // namespace

// Rows count from 0, so a table of five rows accepts 0 to 4.
Outcome planEditRefusal(const PlanPanel& panel, size_t row) {
  if (!isStorablePlanName(panel.tablePlan) || !panel.table.holdsPlan() ||
      row >= panel.table.rowCount()) {
    return Outcome::refusal(std::string(kNoPlanToEditMessage));
  }
  return {};
}

Outcome editPlanIssues(PlanPanel& panel, size_t row, std::string_view answer,
                       const fs::path& planFile) {
  if (Outcome refusal = planEditRefusal(panel, row); refusal.refused) return refusal;
  if (answer.empty()) return {};  // nothing typed: nothing to refuse
  // Copied before the edit so that storeEditedPlan can put the table back. A refused renumbering
  // needs no restoring, as it changes no cell.
  const PlanTable before = panel.table;
  if (Outcome refusal = renumberPlanIssues(panel.table, row, answer); refusal.refused)
    return refusal;
  return storeEditedPlan(panel, before, planFile);
}

Outcome editPlanDates(PlanPanel& panel, size_t row, std::string_view answer, const PlanClock& clock,
                      const fs::path& planFile) {
  if (Outcome refusal = planEditRefusal(panel, row); refusal.refused) return refusal;
  if (answer.empty()) return {};
  const PlanTable before = panel.table;
  if (Outcome refusal = redatePlanRows(panel.table, row, answer); refusal.refused) return refusal;
  // Recolouring must follow the redating, because the colours and the top row are worked out anew
  // from the table with its new dates.
  recolourPlanPanel(panel, clock);
  Outcome outcome = storeEditedPlan(panel, before, planFile);
  // The table is back to its old rows by now, but topRow was still set from the rejected dates, so
  // both are brought in line again.
  if (outcome.refused) recolourPlanPanel(panel, clock);
  return outcome;
}

// Changes only the grid in memory and writes no file. The text is stored as typed: the check trims
// its own view, so " 3 " keeps its spaces.
Outcome setNumberMultiple(PlanPanel& panel, size_t numberRow, std::string_view text) {
  // A row without a multiple offers no edit: nothing to change, nothing to say.
  if (numberRow >= panel.numbers.size() || panel.numbers.multiple(numberRow).empty()) return {};
  if (!isPlanMultipleText(text)) return Outcome::refusal(std::string(kBadMultipleMessage));
  panel.numbers.setMultiple(numberRow, text);
  return {};
}

// Accepts digits with at most one point and spaces around them: "3", ".5", "5." and " 1.5 " pass,
// while "-1", "1.2.3" and "1 2" do not. Zero passes too; orderCurrentPlan then leaves that number
// out.
bool isPlanMultipleText(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  bool digit = false, point = false;
  for (const char c : text) {
    if (isDigit(c)) {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  // Requiring a digit turns away an empty text, one of spaces only and a lone point.
  return digit;
}

}  // namespace tolvane
