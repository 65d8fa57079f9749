#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/write_result.h"
#include "plans/plan_record.h"

namespace tolvane {

// The plan file holds one section; each key is a plan name, its value the
// plan record.
inline constexpr std::string_view kPlanSection = "jh";

// The plan names in file order: for every line holding "=", the text before
// the first "=". A missing file has none.
std::vector<std::string> readPlanNames(const std::filesystem::path& planFile);

// Writes the record under the name: a plan of that name is replaced in
// place, a new one goes to the end of the section.
WriteResult storePlan(const std::filesystem::path& planFile, std::string_view name,
                      const PlanRecord& record);
WriteResult storePlan(const std::filesystem::path& planFile, std::string_view name,
                      const PlanParameters& parameters, const std::vector<PlanRowCells>& rows,
                      const PlanNumbersGrid& numbers);

// The stored plan of that name; nothing when the file holds none.
std::optional<PlanRecord> loadPlan(const std::filesystem::path& planFile, std::string_view name);

struct PlanListEntry {
  std::string name;
  bool checked = false;

  friend bool operator==(const PlanListEntry&, const PlanListEntry&) = default;
};

// The question asked before unchecked plans are deleted; nothing when every
// entry is checked (or the list is empty), and then nothing is deleted.
std::optional<std::string> planDeletionQuestion(const std::vector<PlanListEntry>& entries);

// Removes every unchecked plan from the file and from the list, from the
// top. With none checked the whole file goes. On a failed write the list
// keeps the entries not yet removed.
WriteResult deleteUncheckedPlans(const std::filesystem::path& planFile,
                                 std::vector<PlanListEntry>& entries);

}  // namespace tolvane
