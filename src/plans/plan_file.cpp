/*
 * Keeps plans as keys and values in one section of an INI file. A plan is looked up by comparing
 * its name with the keys read from the file, and its value is parsed only after a match. Deleting
 * works on the file and the caller's list together: an entry leaves the list only once its key is
 * gone from the file.
 */
#include "plans/plan_file.h"

#include <algorithm>

#include "files/ini_store.h"
#include "files/system_failure.h"
#include "files/text_file.h"
#include "platform/utf8_path.h"

namespace tolvane {
namespace fs = std::filesystem;

std::vector<std::string> readPlanNames(const fs::path& planFile) {
  std::vector<std::string> names;
  std::error_code error;
  if (!fs::exists(planFile, error)) return names;
  for (const auto& line : splitCrLf(readWholeFile(planFile))) {
    const size_t equals = line.find('=');
    if (equals != std::string::npos) names.push_back(line.substr(0, equals));
  }
  return names;
}

WriteResult storePlan(const fs::path& planFile, std::string_view name, const PlanRecord& record) {
  return writeIniValue(kPlanSection, name, formatPlanRecord(record), planFile);
}

WriteResult storePlan(const fs::path& planFile, std::string_view name,
                      const PlanParameters& parameters, const std::vector<PlanRowCells>& rows,
                      const PlanNumbersGrid& numbers) {
  return writeIniValue(kPlanSection, name, formatPlanRecord(parameters, rows, numbers), planFile);
}

std::optional<PlanRecord> loadPlan(const fs::path& planFile, std::string_view name) {
  const std::vector<std::string> names = readPlanNames(planFile);
  // The name must match a key byte for byte, so one that differs only in case counts as not
  // stored.
  if (std::find(names.begin(), names.end(), name) == names.end()) return std::nullopt;
  const std::string value = readIniValue(kPlanSection, name, planFile);
  if (value.empty()) return std::nullopt;
  return parsePlanRecord(value);
}

std::optional<std::string> planDeletionQuestion(const std::vector<PlanListEntry>& entries) {
  const auto unchecked = std::count_if(entries.begin(), entries.end(),
                                       [](const PlanListEntry& entry) { return !entry.checked; });
  if (unchecked == 0) return std::nullopt;
  return "确实要删除未勾选的" + std::to_string(unchecked) + "个计划吗？";
}

WriteResult deleteUncheckedPlans(const fs::path& planFile, std::vector<PlanListEntry>& entries) {
  const bool anyChecked = std::any_of(entries.begin(), entries.end(),
                                      [](const PlanListEntry& entry) { return entry.checked; });
  // An empty list lands here too and would remove the file, so callers ask planDeletionQuestion
  // first and stop when it returns nothing. A file that does not exist is no error for fs::remove
  // and counts as success.
  if (!anyChecked) {
    std::error_code error;
    fs::remove(planFile, error);
    if (error) {
      return WriteResult::failure("无法删除文件 " + platform::utf8Text(planFile) + "：" +
                                  systemFailureText(error.value()));
    }
    entries.clear();
    return WriteResult::success();
  }
  for (auto entry = entries.begin(); entry != entries.end();) {
    if (entry->checked) {
      ++entry;
      continue;
    }
    WriteResult removed = removeIniKey(kPlanSection, entry->name, planFile);
    if (!removed) return removed;
    // erase returns the entry that follows, so the loop must not advance again. If the third
    // removal fails, the first two entries are already gone from both the file and the list.
    entry = entries.erase(entry);
  }
  return WriteResult::success();
}

}  // namespace tolvane
