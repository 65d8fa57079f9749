#pragma once

#include <QListView>
#include <QMenu>
#include <QTest>
#include <QTextEdit>
#include <filesystem>

#include "app/floating_panel.h"
#include "app/main_window.h"
#include "files/ini_store.h"
#include "files/text_file.h"
#include "history/history_file.h"
#include "support/draw_generator.h"
#include "support/temp_folder.h"
#include "test_doubles.h"
#include "view/frozen_column_table_view.h"
#include "view/history_table_model.h"
#include "view/item_list_model.h"

namespace tolvane::testing {

// A program folder with a history of generated draws (issues 2000001 on),
// the ball pictures and a user name, as an earlier run leaves it.
struct WindowFolder {
  explicit WindowFolder(size_t draws = 120) : folder(temp.path()) {
    folder.createDataFolders();
    std::filesystem::create_directories(folder.cpdataFolder());
    for (const char* ball : {"ball.jpg", "ball1.jpg", "ball2.jpg"}) {
      std::filesystem::copy_file(ProgramFolder(TOLVANE_PROGRAM_DIR).ballPicture(ball),
                                 folder.ballPicture(ball));
    }
    history = generateHistory(11, draws);
    writeTextFileAtomically(folder.historyFile(), historyFileText(history));
    writeIniValue(kUserSection, kUserKey, "李四", folder.userFile());
  }

  void setting(std::string_view key, const std::string& value) const {
    writeIniValue(kSettingsSection, key, value, folder.settingsFile());
  }
  std::string setting(std::string_view key) const {
    return readIniValue(kSettingsSection, key, folder.settingsFile());
  }
  size_t drawsOnDisk() const { return loadHistoryFile(folder.historyFile()).count(); }

  TempFolder temp;
  ProgramFolder folder;
  DrawHistory history;
};

// A control of the window by its object name; the test program stops when
// there is none.
template <typename T>
T* findControl(const QWidget& window, const char* name) {
  T* found = window.findChild<T*>(QString::fromLatin1(name));
  if (found == nullptr) qFatal("no control %s", name);
  return found;
}

// The window's controls and their models, reached as a user would find
// them: by their object names.
inline FrozenColumnTableView* historyViewOf(const QWidget& window) {
  return findControl<FrozenColumnTableView>(window, "CPhistory");
}
inline HistoryTableModel* historyModelOf(const QWidget& window) {
  return qobject_cast<HistoryTableModel*>(historyViewOf(window)->model());
}
inline ItemListModel& itemListModelOf(const QWidget& window) {
  return *qobject_cast<ItemListModel*>(findControl<QListView>(window, "Listxm")->model());
}
inline QMenu* contextMenuOf(const QWidget& window) { return findControl<QMenu>(window, "rightcd"); }
inline QWidget* clientAreaOf(const QWidget& window) {
  return findControl<QWidget>(window, "client");
}
inline QTextEdit* slipViewerOf(const QWidget& window) {
  return findControl<QTextEdit>(window, "tzh");
}
inline FloatingPanel* chartPanelOf(const QWidget& window) {
  return findControl<FloatingPanel>(window, "frameZST");
}
inline FloatingPanel* chartAreaOf(const QWidget& window) {
  return findControl<FloatingPanel>(window, "Frame4");
}
inline FloatingPanel* ballPanelFrameOf(const QWidget& window) {
  return findControl<FloatingPanel>(window, "Frame3");
}
inline FloatingPanel* planPanelFrameOf(const QWidget& window) {
  return findControl<FloatingPanel>(window, "Framejh");
}

// Waits until no job holds the draw history (an update, an import, an
// upgrade); false when one still does after the timeout.
inline bool waitUntilIdle(MainWindow& window, int timeoutMs = 20000) {
  return QTest::qWaitFor([&window] { return !window.historyBusy(); }, timeoutMs);
}

// Delivers every event and queued call posted so far, without waiting and
// without running timers: what a reaction does at once has happened when this
// returns, so that a test can then check what did NOT happen.
inline void deliverPostedEvents() { QCoreApplication::sendPostedEvents(); }

struct StartedWindow {
  explicit StartedWindow(const ProgramFolder& folder) : window(folder, dialogs, player) {
    window.setDesktop(desktop);
    if (!window.start()) qFatal("the window did not start");
    window.showStarted();
  }
  ScriptedDialogs dialogs;
  RecordingPlayer player;
  RecordingDesktop desktop;
  MainWindow window;

  template <typename T>
  T* child(const char* name) {
    return findControl<T>(window, name);
  }
  bool played(const std::string& cue) const {
    return std::find(player.cues.begin(), player.cues.end(), cue) != player.cues.end();
  }
};

// A results page as a results site serves it (GBK).
std::string resultsPage(const std::string& number);

}  // namespace tolvane::testing
