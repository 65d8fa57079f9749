// The composition root of the window's features: each feature (its controls'
// behaviour and its command handlers) lives in files of its own and is
// created here, one line a feature.
#include "app/main_window.h"

namespace tolvane {

void MainWindow::installFeatures() {}

}  // namespace tolvane
