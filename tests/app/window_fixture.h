#pragma once

#include <QBrush>
#include <QListView>
#include <QMenu>
#include <QTest>
#include <QTextEdit>
#include <filesystem>

#include "app/floating_panel.h"
#include "app/main_window.h"
#include "app/tools/control_lookup.h"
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
    // The built-in results sources are off: a test that updates points them
    // at a loopback stand-in, and none reaches for their real addresses.
    setting("gfjk", "");
    setting("lswj", "");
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

// A folder whose last run left five items in its all-patterns file, one
// line each (the item list shows them after "★全部形态").
struct FiveItemsFolder : WindowFolder {
  FiveItemsFolder() {
    writeTextFileAtomically(folder.allPatternsFile(),
                            "|●豹子|000|120|1|3|4|5★6★4|00005\r\n"
                            "|●奇偶分布|奇奇奇|12|1|3|4|5★6★4|00004\r\n"
                            "|●大小分布|大大小|9|1|3|4|5★6★4|00003\r\n"
                            "|◎对子|11|9|1|3|4|5★6★4|00002\r\n"
                            "|●跨度|3|9|1|3|4|5★6★4|00001\r\n");
  }
};

// The window's controls and their models, reached as a user would find
// them: by their object names (findControl stops the test program when
// there is none).
using tolvane::findControl;
using tolvane::slipListOf;
using tolvane::statsGridOf;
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

// The draws 2000121 (123) and 2000122 (456) brought into the 120 of a
// WindowFolder by an import or a paste, as the user sees them: on disk, in
// CPhistory with the newest row marked, in the caption and in the report.
// A failure ends the calling test only after QTest::currentTestFailed().
inline void verifyTwoDrawsImported(const WindowFolder& prepared, const StartedWindow& run) {
  QCOMPARE(prepared.drawsOnDisk(), size_t{122});
  const HistoryTableModel& model = *historyModelOf(run.window);
  QCOMPARE(model.rowCount(), 122);
  QCOMPARE(model.history().latest(), makeDrawRecord("2000122", "456"));
  QCOMPARE(model.data(model.index(121, 30), Qt::BackgroundRole).value<QBrush>().color(),
           QColor(0xFFFF00));
  QCOMPARE(run.window.windowTitle(), QString::fromUtf8("3DTolvane V1.0.0.0--共有历史数据 122 期"));
  QVERIFY(run.dialogs.messages.back().find("已导入 2 期开奖数据。") == 0);
}

// A results page as a results site serves it (GBK).
std::string resultsPage(const std::string& number);

}  // namespace tolvane::testing
