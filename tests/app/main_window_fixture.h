#pragma once

// A started main window on a prepared program folder, for the window tests
// of start, settings, commands, placement and the statistics run.
#include <string>
#include <string_view>

#include "app/main_window.h"
#include "files/ini_store.h"
#include "files/text_file.h"
#include "slips/snapshot_file.h"
#include "test_doubles.h"
#include "window_fixture.h"

namespace tolvane::testing {

inline std::string ini(const ProgramFolder& folder, std::string_view key) {
  return readIniValue(kSettingsSection, key, folder.settingsFile());
}

inline StatsRowCells row(const std::string& item, const std::string& label, int due) {
  return {"", item, label, std::to_string(due), "1", "3", "4", "5★6★4", "00001"};
}

// A program folder as an earlier orderly run leaves it, with statistics rows,
// slips and the full statistics file.
struct PreparedFolder : WindowFolder {
  explicit PreparedFolder(size_t draws = 120) : WindowFolder(draws) {
    snapshot.panel2 = "★统计截止期号：2000120";
    snapshot.panel3 = "▲当前显示项目：★全部形态 共3条";
    snapshot.slipNames = {"2000121期●豹子000", "2000121期●奇偶分布奇奇奇"};
    snapshot.rows = {row("●豹子", "000", 120), row("●奇偶分布", "奇奇奇", 12),
                     row("●大小分布", "大大小", 9)};
    writeSnapshotFile(folder.snapshotFile(), snapshot);
    writeTextFileAtomically(folder.allPatternsFile(),
                            "|●豹子|000|120|1|3|4|5★6★4|00003\r\n"
                            "|●奇偶分布|奇奇奇|12|1|3|4|5★6★4|00002\r\n"
                            "|●大小分布|大大小|9|1|3|4|5★6★4|00001\r\n");
  }

  // Leaves more statistics rows than the grid can show, so that it scrolls.
  void fillStatisticsGrid() {
    snapshot.rows.assign(400, row("●豹子", "000", 1));
    writeSnapshotFile(folder.snapshotFile(), snapshot);
  }

  Snapshot snapshot;
};

struct RunningWindow {
  explicit RunningWindow(const ProgramFolder& folder) : window(folder, dialogs, player) {}
  ScriptedDialogs dialogs;
  RecordingPlayer player;
  MainWindow window;

  // Starts the window and, when the start succeeds, shows it.
  bool startAndShow() {
    if (!window.start()) return false;
    window.showStarted();
    return true;
  }

  template <typename T>
  T* child(const char* name) {
    return findControl<T>(window, name);
  }
};

}  // namespace tolvane::testing
