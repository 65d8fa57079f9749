// Several processes on one program folder: a window holding it, two
// command-line writers at once, a writer killed in the middle of a write.
#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "calendar/calendar_date.h"
#include "cli/command_registry.h"
#include "files/folder_lock.h"
#include "files/program_folder.h"
#include "files/text_file.h"
#include "slips/snapshot_file.h"
#include "support/cli_runner.h"
#include "support/file_fixtures.h"
#ifndef _WIN32
#include "support/permission_checks.h"
#endif
#include "support/temp_folder.h"

namespace tolvane {
namespace {

#ifdef _WIN32
// Windows has no fork(): the processes of these tests cannot be made there.
// The platform tests hold a lock in another process (CrossProcessLock).
TEST(ProcessSafety, MadeWithFork) {
  GTEST_SKIP() << "these tests make their processes with fork(), which Windows lacks";
}
#else

namespace fs = std::filesystem;

// Runs `body` in a child process; the child ends with _exit(status of body).
pid_t runInChild(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(body());
  return child;
}

int waitFor(pid_t child) {
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void prepareFolder(const ProgramFolder& folder, const std::string& year) {
  testing::writeBytes(folder.historyFile(), "[h]\r\n" + year + "=123131\r\n");
  testing::writeBytes(folder.userFile(), "[system]\r\nuser=张三\r\n");
  folder.createDataFolders();
}

TEST(WindowLockRule, AWindowInAnotherProcessHoldsTheFolder) {
  testing::TempFolder temp;
  const ProgramFolder folder(temp.path());
  prepareFolder(folder, std::to_string(localToday().year));

  int ready[2];
  int release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t window = runInChild([&] {
    ::close(release[1]);
    ::close(ready[0]);
    const auto lock = WindowLock::acquire(folder);
    const char state = lock ? 'y' : 'n';
    if (::write(ready[1], &state, 1) != 1) return 2;
    char ignored = 0;
    // Holds the folder until the parent closes its end.
    (void)::read(release[0], &ignored, 1);
    return lock ? 0 : 1;
  });
  ::close(release[0]);
  ::close(ready[1]);
  char state = 0;
  ASSERT_EQ(::read(ready[0], &state, 1), 1);
  ASSERT_EQ(state, 'y');

  const std::string root = temp.path().string();
  const std::string before = testing::readBytes(folder.historyFile());
  for (const std::vector<std::string>& changing : {std::vector<std::string>{"add", "2026004 456"},
                                                   {"slip", "make", "●跨度", "2"},
                                                   {"user", "李四"},
                                                   {"regroup"},
                                                   {"check"},
                                                   {"plan", "order", "甲"}}) {
    const auto result = testing::runCliIn(root, changing);
    EXPECT_EQ(result.status, cli::kExitFailure) << changing[0];
    EXPECT_NE(result.err.find(kWindowHoldsFolderText), std::string::npos) << result.err;
  }
  EXPECT_EQ(testing::readBytes(folder.historyFile()), before);
  // The reports belong to the window while it runs.
  EXPECT_FALSE(fs::exists(folder.reportTextFile()));
  EXPECT_FALSE(fs::exists(folder.reportRtfFile()));
  EXPECT_EQ(testing::runCliIn(root, {"history"}).status, cli::kExitOk);
  EXPECT_EQ(testing::runCliIn(root, {"slip", "list"}).status, cli::kExitOk);
  // A second window says so and ends.
  EXPECT_FALSE(WindowLock::acquire(folder).has_value());

  ::close(release[1]);
  EXPECT_EQ(waitFor(window), 0);
  ::close(ready[0]);
  // The window's end (a crash alike) frees the folder.
  EXPECT_TRUE(WindowLock::acquire(folder).has_value());
  EXPECT_EQ(testing::runCliIn(root, {"user", "李四"}).status, cli::kExitOk);
}

TEST(WriteLockRule, ReEntrantInOneThreadAndExclusiveAcrossProcesses) {
  testing::TempFolder temp;
  const ProgramFolder folder(temp.path());
  folder.createDataFolders();
  std::optional<Result<WriteLock> > outer = WriteLock::acquire(folder);
  ASSERT_TRUE(outer->has_value()) << outer->message();
  EXPECT_TRUE(WriteLock::acquire(folder).has_value());  // nested: no deadlock
  // The window's own lock does not stand in the way of its writes.
  const auto window = WindowLock::acquire(folder);
  EXPECT_TRUE(window.has_value());
  EXPECT_TRUE(WriteLock::acquire(folder).has_value());

  const pid_t other = runInChild([&] {
    return WriteLock::acquire(folder, std::chrono::milliseconds(200)).has_value() ? 1 : 0;
  });
  EXPECT_EQ(waitFor(other), 0);
  outer.reset();
  const pid_t later = runInChild([&] {
    return WriteLock::acquire(folder, std::chrono::milliseconds(200)).has_value() ? 0 : 1;
  });
  EXPECT_EQ(waitFor(later), 0);
}

TEST(WriteLockRule, TwoSlipMakesAtOnceKeepBothNames) {
  testing::TempFolder temp;
  const ProgramFolder folder(temp.path());
  prepareFolder(folder, std::to_string(localToday().year));
  const std::string root = temp.path().string();
  for (int trial = 0; trial < 3; ++trial) {
    const std::string label = std::to_string(trial);
    const pid_t first = runInChild([&] {
      return testing::runCliIn(root, {"slip", "make", "●跨度", label}).status;
    });
    const pid_t second = runInChild([&] {
      return testing::runCliIn(root, {"slip", "make", "●豹子", label + label + label}).status;
    });
    EXPECT_EQ(waitFor(first), 0);
    EXPECT_EQ(waitFor(second), 0);
  }
  const Snapshot snapshot = readSnapshotFile(folder.snapshotFile());
  EXPECT_EQ(snapshot.slipNames.size(), 6u);
}

// Every file below a folder with its bytes, to show that nothing changed.
std::map<std::string, std::string> contents(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    files[entry.path().lexically_relative(folder).string()] =
        entry.is_regular_file() ? testing::readBytes(entry.path()) : "<folder>";
  }
  return files;
}

// data (the write lock's folder) or data\3d (the window's) still writable
// but not readable, so neither lock can be taken: every writer refuses
// rather than going on unguarded, and readers still read.
TEST(LockRule, AFolderThatCannotBeLockedStopsEveryWriter) {
  for (const char* unlockable : {"data", "data/3d"}) {
    for (const std::vector<std::string>& changing :
         {std::vector<std::string>{"slip", "make", "●跨度", "5"},
          {"user", "李四"},
          {"add", "2026004 456"},
          {"check"}}) {
      testing::TempFolder temp;
      const ProgramFolder folder(temp.path());
      prepareFolder(folder, std::to_string(localToday().year));
      const std::string root = temp.path().string();
      const auto before = contents(temp.path());
      ASSERT_EQ(::chmod((temp / unlockable).c_str(), 0333), 0);
      testing::CliRun result{};
      testing::CliRun reading{};
      {
        testing::PermissionChecksEnforced enforced;
        ASSERT_TRUE(enforced.active());
        result = testing::runCliIn(root, changing);
        reading = testing::runCliIn(root, {"history"});
      }
      ASSERT_EQ(::chmod((temp / unlockable).c_str(), 0755), 0);
      const std::string what = std::string(unlockable) + ": " + changing[0];
      EXPECT_EQ(result.status, cli::kExitFailure) << what;
      EXPECT_NE(result.err.find("无法锁定文件夹 " + (temp / unlockable).string()),
                std::string::npos)
          << what << ": " << result.err;
      EXPECT_EQ(contents(temp.path()), before) << what;
      EXPECT_EQ(reading.status, cli::kExitOk) << what << ": " << reading.err;
    }
  }
}

// A writer killed at any moment leaves the old or the new file, never a mix.
TEST(AtomicWrite, AKilledWriterLeavesTheOldOrTheNewFile) {
  testing::TempFolder temp;
  const fs::path file = temp.path() / "all";
  const std::string oldText(4 << 20, 'o');
  const std::string newText(6 << 20, 'n');
  for (int trial = 0; trial < 8; ++trial) {
    ASSERT_TRUE(writeFileBytesAtomically(file, oldText).ok());
    const pid_t writer = runInChild([&] {
      for (int i = 0; i < 100; ++i) (void)writeFileBytesAtomically(file, newText);
      return 0;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(5 + 7 * trial));
    ::kill(writer, SIGKILL);
    waitFor(writer);
    const std::string now = testing::readBytes(file);
    EXPECT_TRUE(now == oldText || now == newText) << "size " << now.size();
  }
}

#endif

}  // namespace
}  // namespace tolvane
