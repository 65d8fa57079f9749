// The composition root of the window's features: each feature (its controls'
// behaviour and its command handlers) lives in files of its own and is
// created here, one line a feature.
#include "app/main_window.h"
#include "app/slips/pattern_selection_feature.h"
#include "app/slips/slip_list_feature.h"

namespace tolvane {

void MainWindow::installFeatures() {
  new PatternSelectionFeature(*this);
  new SlipListFeature(*this);
}

}  // namespace tolvane
