/*
 * Keeps the backtest plan as one setting per field and the panel size as one pair of numbers.
 * Loading and saving both walk backtestPlanFields and find each setting through planKey, so a new
 * plan field also needs its line in the settings table, or the program aborts.
 */
#include "backtest/backtest_settings.h"

#include <cstdlib>

#include "files/program_settings.h"

namespace tolvane {
namespace {

const SettingKey& planKey(std::string_view field) {
  for (const SettingKey* key : allSettingKeys())
    if (key->section == kBacktestPlanSection && key->name == field) return *key;
  // Every field of backtestPlanFields has its line in the table.
  std::abort();
}

// One stored field is enough: the old single value is then no longer looked at.
bool planIsStored(const Settings& settings) {
  for (const BacktestPlanField& field : backtestPlanFields(BacktestPlan{}))
    if (settings.find(planKey(field.key))) return true;
  return false;
}

Result<BacktestPlan> storedPlan(const Settings& settings) {
  BacktestPlan plan;
  // Starts from the default plan, so a field that is not stored keeps its default. The first
  // malformed one ends the reading.
  for (const BacktestPlanField& field : backtestPlanFields(plan)) {
    const std::optional<std::string_view> value = settings.find(planKey(field.key));
    if (value && !readBacktestPlanField(plan, field.key, *value))
      return savedPlanRefusal(std::string(field.key) + "=" + std::string(*value));
  }
  return plan;
}

}  // namespace

Result<BacktestPlan> loadBacktestPlan(Settings& settings) {
  // An unreadable file is refused rather than taken for one without a plan, which would give the
  // defaults.
  if (!settings.readable(SettingsFileId::Program))
    return Result<BacktestPlan>::refused(settings.failure(SettingsFileId::Program));
  if (planIsStored(settings)) return storedPlan(settings);
  const std::optional<std::string_view> old = settings.find(settings::kOldBacktestPlan);
  if (!old) return BacktestPlan{};
  Result<BacktestPlan> plan = parseBacktestPlan(*old);
  // Moved once; should the write fail, the old value is read again next
  // time, as it was.
  if (plan) (void)saveBacktestPlan(settings, *plan);
  return plan;
}

WriteResult saveBacktestPlan(Settings& settings, const BacktestPlan& plan) {
  return settings.change(SettingsFileId::Program, [&](SettingsEdit& edit) {
    for (const BacktestPlanField& field : backtestPlanFields(plan))
      edit.set(planKey(field.key), field.value);
    edit.remove(settings::kOldBacktestPlan);
  });
}

std::optional<PanelSizeTwips> loadBacktestPanelSize(const Settings& settings) {
  // The position's left holds the width and its top the height.
  const auto pair = readPanelPosition(settings, settings::kBacktestPanelSize);
  if (!pair || pair->left <= 0 || pair->top <= 0) return std::nullopt;
  return PanelSizeTwips{pair->left, pair->top};
}

WriteResult saveBacktestPanelSize(Settings& settings, PanelSizeTwips size) {
  return settings.set(settings::kBacktestPanelSize, panelPositionText({size.width, size.height}));
}

}  // namespace tolvane
