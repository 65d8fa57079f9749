#pragma once

#include <optional>

#include "backtest/backtest_plan.h"
#include "files/settings.h"

namespace tolvane {

// The plan the backtest panel used last: section "hc" of the settings, one
// key per field. The default plan when none is stored; a refusal (and the
// default plan) when a stored field is malformed. A plan still kept the old
// way, one value "hc" of section "s", is read and moved into the section
// with one write; an old value that cannot be read is left where it is.
Result<BacktestPlan> loadBacktestPlan(Settings& settings);
// Every field, and the old value gone, in one write.
WriteResult saveBacktestPlan(Settings& settings, const BacktestPlan& plan);

// The size of the backtest panel as the player left it, "width|height" in
// twips, kept as the floating panels keep their places.
struct PanelSizeTwips {
  int width = 0;
  int height = 0;
  friend bool operator==(const PanelSizeTwips&, const PanelSizeTwips&) = default;
};
// Nothing when none is stored or the stored one is no pair of positive
// whole numbers in range (the panel then opens at its designed size).
std::optional<PanelSizeTwips> loadBacktestPanelSize(const Settings& settings);
WriteResult saveBacktestPanelSize(Settings& settings, PanelSizeTwips size);

}  // namespace tolvane
