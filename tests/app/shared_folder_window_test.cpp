// One program folder, several processes: the window holds it for its whole
// life; a second window on it says so and ends; files it could not read at
// start are not written over at shutdown.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTest>
#include <filesystem>

#include "files/folder_lock.h"
#include "support/file_fixtures.h"
#include "support/permission_checks.h"
#include "window_fixture.h"

using namespace tolvane;
using tolvane::testing::ScriptedDialogs;
using tolvane::testing::WindowFolder;

class SharedFolderWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void aSecondWindowSaysSoAndEnds() {
    WindowFolder prepared;
    int ready[2];
    int release[2];
    QVERIFY(::pipe(ready) == 0 && ::pipe(release) == 0);
    // The first window, in a process of its own, holds the folder.
    const pid_t first = ::fork();
    if (first == 0) {
      ::close(ready[0]);
      ::close(release[1]);
      const auto lock = WindowLock::acquire(prepared.folder);
      const char state = lock ? 'y' : 'n';
      if (::write(ready[1], &state, 1) != 1) ::_exit(2);
      char ignored = 0;
      (void)::read(release[0], &ignored, 1);
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    char state = 0;
    QCOMPARE(::read(ready[0], &state, 1), ssize_t{1});
    QCOMPARE(state, 'y');

    {
      ScriptedDialogs dialogs;
      testing::RecordingPlayer player;
      MainWindow second(prepared.folder, dialogs, player);
      QVERIFY(!second.start());
      QCOMPARE(dialogs.messages, std::vector<std::string>{kSecondWindowText});
    }

    ::close(release[1]);
    int status = 0;
    ::waitpid(first, &status, 0);
    ::close(ready[0]);
    testing::StartedWindow now(prepared.folder);
    QVERIFY(WindowLock::heldByWindow(prepared.folder));
    now.window.close();
    QVERIFY(!WindowLock::heldByWindow(prepared.folder));
  }

  // data (the write lock's folder) or data\3d (the window's own) that cannot
  // be opened: the window says why and ends instead of running unguarded.
  void aFolderThatCannotBeLockedIsToldAndTheWindowEnds() {
    for (const char* unlockable : {"data/3d", "data"}) {
      WindowFolder prepared;
      prepared.folder.createDataFolders();
      const std::filesystem::path locked = prepared.folder.root() / unlockable;
      QCOMPARE(::chmod(locked.c_str(), 0333), 0);
      ScriptedDialogs dialogs;
      testing::RecordingPlayer player;
      bool started = true;
      {
        testing::PermissionChecksEnforced enforced;
        QVERIFY(enforced.active());
        MainWindow window(prepared.folder, dialogs, player);
        started = window.start();
      }
      QCOMPARE(::chmod(locked.c_str(), 0755), 0);
      QVERIFY2(!started, unlockable);
      QCOMPARE(dialogs.messages.size(), size_t{1});
      QVERIFY2(dialogs.messages.front().rfind("无法锁定文件夹 " + locked.string(), 0) == 0,
               dialogs.messages.front().c_str());
      QVERIFY(!WindowLock::heldByWindow(prepared.folder));
    }
  }

  // A file where data\3d belongs: the window cannot hold the folder without
  // it, so it says which folder it could not make and why, once, and ends.
  void aSlipFolderThatCannotBeMadeIsToldAndTheWindowEnds() {
    WindowFolder prepared;
    std::filesystem::remove_all(prepared.folder.slipFolder());
    tolvane::testing::writeBytes(prepared.folder.slipFolder(), "in the way");
    ScriptedDialogs dialogs;
    testing::RecordingPlayer player;
    MainWindow window(prepared.folder, dialogs, player);
    QVERIFY(!window.start());
    QCOMPARE(dialogs.messages, std::vector<std::string>{"无法建立数据文件夹 " +
                                                        prepared.folder.slipFolder().string() +
                                                        "：这个名字已被一个文件占用"});
    QVERIFY(dialogs.prompts.empty());
    QCOMPARE(tolvane::testing::readBytes(prepared.folder.slipFolder()), std::string("in the way"));
  }

  void anUnreadableSnapshotIsToldAndNotWrittenOver() {
    WindowFolder prepared;
    std::filesystem::create_directories(prepared.folder.snapshotFile() / "inner");
    ScriptedDialogs dialogs;
    testing::RecordingPlayer player;
    MainWindow window(prepared.folder, dialogs, player);
    QVERIFY(window.start());
    QVERIFY(!dialogs.messages.empty());
    QVERIFY(dialogs.messages.front().find("无法读取文件") != std::string::npos);
    window.close();
    QVERIFY(std::filesystem::is_directory(prepared.folder.snapshotFile() / "inner"));
  }
};

QTEST_MAIN(SharedFolderWindowTest)
#include "shared_folder_window_test.moc"
