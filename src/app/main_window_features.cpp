// The composition root of the window's features: each feature (its controls'
// behaviour and its command handlers) lives in files of its own and is
// created here, one line a feature.
#include "app/main_window.h"
#include "app/plans/plan_panel_feature.h"

namespace tolvane {

void MainWindow::installFeatures() { new PlanPanelFeature(*this); }

}  // namespace tolvane
