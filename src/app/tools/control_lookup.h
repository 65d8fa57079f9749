#pragma once

// The window's controls found as a user finds them: by their designed object
// names, never through the window's members. Shared by the programs that
// drive the real window from outside (the screenshot tool, the window
// benchmarks and the window tests), which end at once when a control is
// missing, since nothing they would do after that means anything.
#include <QListView>
#include <QWidget>

#include "view/stats_grid_view.h"

namespace tolvane {

// The control of `window` named `name`; the program stops when there is none.
template <typename T>
T* findControl(const QWidget& window, const char* name) {
  T* found = window.findChild<T*>(QString::fromLatin1(name));
  if (found == nullptr) qFatal("no control %s", name);
  return found;
}

// CPtjsj, the statistics grid.
inline StatsGridView* statsGridOf(const QWidget& window) {
  return findControl<StatsGridView>(window, "CPtjsj");
}

// Listtzd, the slip list.
inline QListView* slipListOf(const QWidget& window) {
  return findControl<QListView>(window, "Listtzd");
}

}  // namespace tolvane
