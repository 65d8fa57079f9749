/*
 * Checks where the program keeps its data: in its own folder if that is a writable build tree,
 * otherwise in a folder of the user's that is filled from the installation. Installation lays out
 * a package in a temporary folder, choose() stands for one start of the program, and the outcome
 * is compared with a snapshot of the files or with the expected draws. The first choose() seeds
 * the user's folder, so tests about later starts call it before they change either side. Tests
 * that need another account or simultaneous starts fork children, which report back through their
 * exit status.
 */
#include "history/user_program_folder.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <map>
#include <string>
#include <vector>

#include "files/folder_lock.h"
#include "history/history_file.h"
#include "support/file_fixtures.h"
#include "support/temp_folder.h"

namespace tolvane {
namespace {
namespace fs = std::filesystem;
using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

// Every file below a folder with its bytes, to show that nothing changed.
std::map<std::string, std::string> contents(const fs::path& folder) {
  // The map sorts by relative path, so two snapshots compare equal whatever order the directory
  // iterator used.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    // Folders get an entry too, so a newly made empty folder also shows up as a difference.
    files[entry.path().lexically_relative(folder).string()] =
        entry.is_regular_file() ? readBytes(entry.path()) : "<folder>";
  }
  return files;
}

std::string historyBytes(std::string_view yearLines) { return "[h]\r\n" + std::string(yearLines); }

// An installed copy as the package lays it out.
struct Installation {
  // Must stay the first member: the two paths below are built from it while the struct is being
  // constructed.
  TempFolder temp;
  fs::path installed = temp / "opt";
  fs::path user = temp / "home/.local/share/3DTolvane";

  Installation() {
    // The marker of an installed copy. The build tree test has a writable folder without it and
    // expects that folder to be used in place.
    writeBytes(installed / "installed-copy.txt", "installed");
    writeBytes(installed / "3DTolvane", "program");
    // Three digits make one draw, so this year line holds two draws: 123 and 456.
    writeBytes(installed / "data/CPdata/3ddata.h", historyBytes("2025=123456\r\n"));
    writeBytes(installed / "data/CPdata/ball.jpg", "picture");
    writeBytes(installed / "music/ok.wav", "sound");
  }
  ProgramFolderChoice choose() const { return chooseProgramFolder(installed, user); }
};

TEST(UserProgramFolder, PathFollowsXdgDataHomeThenHome) {
#ifdef _WIN32
  GTEST_SKIP() << "the XDG rules are Linux's; Windows keeps the folder below the local application "
                  "data folder";
#else
  struct Case {
    std::string xdg, home, expected;
  };
  // A relative XDG value is ignored and HOME decides. If HOME is empty or relative as well, the
  // result is an empty path and not one that depends on the current folder.
  for (const Case& c : std::vector<Case>{
           {"/x/data", "/home/a", "/x/data/3DTolvane"},
           {"", "/home/a", "/home/a/.local/share/3DTolvane"},
           {"relative/data", "/home/a", "/home/a/.local/share/3DTolvane"},
           {"", "", ""},
           {"", "relative", ""},
       }) {
    EXPECT_EQ(userProgramFolderPath(c.xdg, c.home), fs::path(c.expected)) << c.xdg << "|" << c.home;
  }
#endif
}

TEST(UserProgramFolder, BuildTreeKeepsItsOwnFolder) {
  TempFolder temp;
  writeBytes(temp / "data/CPdata/3ddata.h", historyBytes("2025=123\r\n"));
  const ProgramFolderChoice choice = chooseProgramFolder(temp.path(), temp / "user");
  EXPECT_TRUE(choice.usable);
  EXPECT_TRUE(choice.problem.empty());
  EXPECT_EQ(choice.folder.root(), temp.path());
  EXPECT_FALSE(fs::exists(temp / "user"));
}

TEST(UserProgramFolder, InstalledCopyIsSeededAndNeverWritten) {
  Installation setup;
  // Taken before the start and compared at the end, so a changed, added or removed file in the
  // installation fails the test.
  const auto before = contents(setup.installed);
  const ProgramFolderChoice choice = setup.choose();
  ASSERT_TRUE(choice.usable) << choice.problem;
  EXPECT_TRUE(choice.problem.empty()) << choice.problem;
  EXPECT_EQ(choice.folder.root(), setup.user);
  EXPECT_EQ(readBytes(choice.folder.historyFile()), historyBytes("2025=123456\r\n"));
  EXPECT_EQ(readBytes(choice.folder.ballPicture("ball.jpg")), "picture");
  EXPECT_EQ(readBytes(choice.folder.soundFile("ok")), "sound");
  // Programs and the marker stay in the installation.
  EXPECT_FALSE(fs::exists(setup.user / "3DTolvane"));
  EXPECT_FALSE(fs::exists(setup.user / "installed-copy.txt"));
  EXPECT_EQ(contents(setup.installed), before);
}

TEST(UserProgramFolder, UnwritableFolderUsesTheUserFolder) {
#ifdef _WIN32
  GTEST_SKIP() << "a folder's permission bits do not stop writing on Windows, and there is no fork "
                  "to change users";
#else
  TempFolder temp;
  const fs::path program = temp / "program";
  writeBytes(program / "data/CPdata/3ddata.h", historyBytes("2025=123\r\n"));
  // Returns a bool and makes no expectation itself, because the child process below can pass on
  // its result only as an exit code.
  const auto choose = [&] {
    const ProgramFolderChoice choice = chooseProgramFolder(program, temp / "user");
    return choice.folder.root() == temp / "user" &&
           readBytes(temp / "user/data/CPdata/3ddata.h") == historyBytes("2025=123\r\n");
  };
  if (::geteuid() != 0) {
    ::chmod(program.c_str(), 0555);
    // EXPECT and not ASSERT: a failure must not leave the test before the folder gets its write
    // permission back.
    EXPECT_TRUE(choose());
    ::chmod(program.c_str(), 0755);
    return;
  }
  // Root may write anywhere: an ordinary account (nobody) meets the folder
  // root owns, in a child process.
  constexpr uid_t kNobody = 65534;
  // The change of owner is not recursive. The child may therefore create "user" in the temporary
  // folder, while "program" below it still belongs to root and stays closed to it.
  ASSERT_EQ(::chown(temp.path().c_str(), kNobody, kNobody), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first, since setgid is refused once root is given up. The && chain also keeps
    // choose() from running as root if either call fails. The child then leaves through _exit,
    // which runs no destructors, so the parent's temporary folder is still there afterwards.
    const bool ok = ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 && choose();
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A child killed by a signal has no exit code, so WIFEXITED is asked before the code is read.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
#endif
}

TEST(UserProgramFolder, SecondStartKeepsTheUsersData) {
  Installation setup;
  ASSERT_TRUE(setup.choose().usable);
  const ProgramFolder user(setup.user);
  ASSERT_TRUE(appendDraws(user.historyFile(), "2025", "789"));
  writeBytes(user.settingsFile(), "[s]\r\nkjwz=https://a.example\r\n");
  writeBytes(user.userFile(), "[system]\r\nuser=me\r\n");
  // The snapshot includes the added draw, the settings and the user file; the second start must
  // leave the bytes of all three as they are.
  const auto grown = contents(setup.user);

  const ProgramFolderChoice again = setup.choose();
  EXPECT_TRUE(again.problem.empty()) << again.problem;
  EXPECT_EQ(contents(setup.user), grown);
  // 123 and 456 from the seed plus the appended 789.
  EXPECT_EQ(loadHistoryFile(user.historyFile()).count(), 3u);
}

TEST(UserProgramFolder, ANewerInstallationRefreshesProgramFilesAndExtendsOnlyAnUnchangedHistory) {
  struct Case {
    const char* name;
    std::string mine;       // the user's year lines
    std::string installed;  // the newer package's
    std::string expected;
  };
  // The package's draws are taken over only where the user's are their beginning. 123,456 is the
  // start of 123,456,789, so 789 and then 000 and 111 of 2026 follow. With 999 as the user's third
  // draw the lists part at that point and the user's stays whole.
  for (const Case& c : std::vector<Case>{
           {"later draws appended, into a new year too", "2025=123456\r\n",
            "2025=123456789\r\n2026=000111\r\n", "2025=123456789\r\n2026=000111\r\n"},
           {"the user typed a draw the package has not", "2025=123456999\r\n",
            "2025=123456789012\r\n", "2025=123456999\r\n"},
           {"the user is ahead", "2025=123456789012\r\n", "2025=123456789\r\n",
            "2025=123456789012\r\n"},
           {"same draws", "2025=123456\r\n", "2025=123456\r\n", "2025=123456\r\n"},
       }) {
    Installation setup;
    // This start seeds the folder, so the one after the upgrade meets existing files.
    ASSERT_TRUE(setup.choose().usable);
    const ProgramFolder user(setup.user);
    writeBytes(user.historyFile(), historyBytes(c.mine));
    writeBytes(user.settingsFile(), "[s]\r\nt3=5\r\n");
    // The upgrade: newer history, sound and picture; a new sound.
    writeBytes(setup.installed / "data/CPdata/3ddata.h", historyBytes(c.installed));
    writeBytes(setup.installed / "music/ok.wav", "new sound");
    writeBytes(setup.installed / "music/error.wav", "error sound");
    writeBytes(setup.installed / "data/CPdata/ball.jpg", "new picture");

    const ProgramFolderChoice choice = setup.choose();
    EXPECT_TRUE(choice.problem.empty()) << c.name << ": " << choice.problem;
    // Compares the parsed draws and not the bytes, so the test does not fix how the file is laid
    // out after an extension.
    EXPECT_EQ(loadHistoryFile(user.historyFile()).draws(), parseHistorySection(c.expected).draws())
        << c.name;
    EXPECT_EQ(readBytes(user.soundFile("ok")), "new sound") << c.name;
    // This sound was not in the first package: a refresh brings new files as well as changed ones.
    EXPECT_EQ(readBytes(user.soundFile("error")), "error sound") << c.name;
    EXPECT_EQ(readBytes(user.ballPicture("ball.jpg")), "new picture") << c.name;
    EXPECT_EQ(readBytes(user.settingsFile()), "[s]\r\nt3=5\r\n") << c.name;
  }
}

// Forty draws the package has and the user has not yet, over a change of
// year, so that bringing them over takes more than one write.
std::string fortyNewerDraws() {
  // Begins with the two draws of the seeded history. Without them the user's draws would not be
  // the start of the package's and nothing would be brought over.
  std::string y2025 = "123456";
  std::string y2026;
  for (int i = 0; i < 40; ++i) {
    // The remainder is at most 899, so the number keeps three digits: i = 0 gives 100, i = 1 gives
    // 137, and i = 25 gives 925 % 900 + 100 = 125. Within forty steps no value repeats, so a draw
    // added twice or left out changes the list.
    const std::string triplet = std::to_string(100 + (i * 37) % 900);
    (i < 20 ? y2025 : y2026) += triplet;
  }
  return historyBytes("2025=" + y2025 + "\r\n2026=" + y2026 + "\r\n");
}

TEST(UserProgramFolder, StartsAtTheSameMomentBringTheNewerDrawsOverOnce) {
#ifdef _WIN32
  GTEST_SKIP() << "the simultaneous starts are made with fork(), which Windows lacks";
#else
  constexpr int kStarts = 6;
  // The outcome depends on timing, so the race is run several times, each with a fresh
  // installation.
  for (int trial = 0; trial < 4; ++trial) {
    Installation setup;
    ASSERT_TRUE(setup.choose().usable);
    const ProgramFolder user(setup.user);
    writeBytes(setup.installed / "data/CPdata/3ddata.h", fortyNewerDraws());

    // Every start waits at the pipe until the parent closes it: all go at once.
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> starts;
    for (int i = 0; i < kStarts; ++i) {
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        ::close(go[1]);
        // Nothing is ever written to the pipe: read returns at end of file, once no process holds
        // the write end. That is why the child closes its own copy first; otherwise it would wait
        // for itself.
        char ignored = 0;
        (void)::read(go[0], &ignored, 1);
        ::_exit(setup.choose().problem.empty() ? 0 : 1);
      }
      starts.push_back(child);
    }
    ::close(go[0]);
    ::close(go[1]);
    for (const pid_t child : starts) {
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "trial " << trial;
    }
    // Draws brought over twice, lost or out of order by starts that got in each other's way would
    // make the lists differ.
    EXPECT_EQ(loadHistoryFile(user.historyFile()).draws(),
              loadHistoryFile(setup.installed / "data/CPdata/3ddata.h").draws())
        << "trial " << trial;
  }
#endif
}

TEST(UserProgramFolder, AStartWhileAWindowHoldsTheFolderOnlyReads) {
  Installation setup;
  ASSERT_TRUE(setup.choose().usable);
  const ProgramFolder user(setup.user);
  ASSERT_TRUE(user.createDataFolders());
  // Kept in a named variable so that the lock is held until the test ends, and with it during the
  // start below.
  const auto lock = WindowLock::acquire(user);
  ASSERT_TRUE(lock.has_value());
  writeBytes(setup.installed / "data/CPdata/3ddata.h", fortyNewerDraws());
  writeBytes(setup.installed / "music/ok.wav", "new sound");
  // Taken after the lock was acquired, so anything the locking itself leaves in the folder is not
  // counted as a change.
  const auto before = contents(setup.user);

  const ProgramFolderChoice choice = setup.choose();
  EXPECT_TRUE(choice.usable);
  // Newer draws and a newer sound are waiting, yet leaving them for later is not reported as a
  // problem.
  EXPECT_TRUE(choice.problem.empty()) << choice.problem;
  EXPECT_EQ(contents(setup.user), before);
}

TEST(UserProgramFolder, AFolderThatCannotBeMadeIsReported) {
  Installation setup;
  // With a regular file at "share", the folders below it cannot be created, whatever account runs
  // the test.
  writeBytes(setup.temp / "home/.local/share", "a file where a folder belongs");
  const ProgramFolderChoice choice = setup.choose();
  EXPECT_FALSE(choice.usable);
  EXPECT_NE(choice.problem.find(setup.user.string()), std::string::npos) << choice.problem;

  // An empty path is what userProgramFolderPath gives when neither variable is usable; it must be
  // refused with a message too.
  const ProgramFolderChoice noHome = chooseProgramFolder(setup.installed, fs::path());
  EXPECT_FALSE(noHome.usable);
  EXPECT_FALSE(noHome.problem.empty());
}

}  // namespace
}  // namespace tolvane
