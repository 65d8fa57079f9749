#pragma once

#include <QTest>
#include <filesystem>

#include "app/main_window.h"
#include "files/ini_store.h"
#include "files/text_file.h"
#include "history/history_file.h"
#include "support/draw_generator.h"
#include "support/temp_folder.h"
#include "test_doubles.h"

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
