// The command-line tool on program folders with damaged or guarded files:
// a file that exists but cannot be read is never taken for empty, a
// read-only file is never replaced, and a data file that is a link is
// written through to its target.
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "calendar/calendar_date.h"
#include "cli/command_registry.h"
#include "files/program_folder.h"
#include "support/cli_runner.h"
#include "support/file_fixtures.h"
#include "support/permission_checks.h"
#include "support/temp_folder.h"

namespace tolvane::cli {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;

// Three digits per draw and one draw per issue, counted from 001: 123, 045 and 998 are issues
// 2026001 to 2026003, so the next issue to add is 2026004.
constexpr std::string_view kHistory = "[h]\r\n2026=123045998\r\n";

struct DamageCase {
  // Becomes the last part of the GoogleTest name, which must be unique in the suite and hold only
  // letters, digits and underscores.
  const char* name;
  // Damages the prepared folder.
  std::function<void(const ProgramFolder&)> damage;
  std::vector<std::string> command;
  // The file that must come through unchanged ("" for none).
  std::function<fs::path(const ProgramFolder&)> guarded;
};

fs::path historyOf(const ProgramFolder& folder) { return folder.historyFile(); }
fs::path settingsOf(const ProgramFolder& folder) { return folder.settingsFile(); }
fs::path userOf(const ProgramFolder& folder) { return folder.userFile(); }
fs::path snapshotOf(const ProgramFolder& folder) { return folder.snapshotFile(); }
fs::path planOf(const ProgramFolder& folder) { return folder.planFile(); }

// A folder at the file's path exists but cannot be read as a file, and that holds for a privileged
// user too, whom mode bits would not stop. The inner folder keeps it from being empty, so a plain
// remove, or a rename of a file over it, fails as well.
void replaceByFolder(const fs::path& file) {
  fs::remove(file);
  fs::create_directories(file / "inner");
}

// The folder around the file stays writable, so on POSIX a new file could still be renamed over
// this one unless the tool looks at the file's own mode first.
void makeReadOnly(const fs::path& file) { fs::permissions(file, fs::perms(0444)); }

class DamagedFolder : public ::testing::TestWithParam<DamageCase> {};

// Order matters here: sound files, then the damage, then a record of the guarded file, then the
// command. What gets compared is thus the state the command met, not the one before the damage.
TEST_P(DamagedFolder, IsRefusedWithoutTouchingTheFile) {
  const DamageCase& c = GetParam();
  testing::TempFolder temp;
  const ProgramFolder folder(temp.path());
  testing::writeBytes(folder.historyFile(), kHistory);
  testing::writeBytes(folder.userFile(), "[system]\r\nuser=张三\r\n");
  testing::writeBytes(folder.settingsFile(), "[s]\r\nkx=18\r\n");
  testing::writeBytes(folder.snapshotFile(), "a\r\nb\r\n\r\n");
  testing::writeBytes(folder.planFile(), "[jh]\r\n");
  c.damage(folder);
  const fs::path guarded = c.guarded(folder);
  // A folder has no bytes to compare, so for that kind of damage the check after the run looks for
  // the inner folder instead.
  const bool wasFolder = fs::is_directory(guarded);
  const std::string before = wasFolder ? std::string() : testing::readBytes(guarded);

  std::vector<std::string> arguments = {"--folder", temp.path().string()};
  arguments.insert(arguments.end(), c.command.begin(), c.command.end());
  const CliRun result = testing::runCli(arguments);

  EXPECT_EQ(result.status, kExitFailure) << result.out << result.err;
  // One expectation serves the eight cases, so it matches just the word for "cannot" and leaves
  // the rest of the message open.
  EXPECT_NE(result.err.find("无法"), std::string::npos) << result.err;
  if (wasFolder) {
    EXPECT_TRUE(fs::is_directory(guarded / "inner"));
  } else {
    EXPECT_EQ(testing::readBytes(guarded), before);
  }
}

// The first five cases put a folder where a file belongs; the last three make a file read-only and
// run a command that has to rewrite it. The read-only history gets issue 2026004, the one due
// after the three draws of kHistory, so the number itself gives no ground for a refusal.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFolder,
    ::testing::Values(DamageCase{"HistoryIsAFolder_Add",
                                 [](auto& f) { replaceByFolder(f.historyFile()); },
                                 {"add", "2026300 456"},
                                 historyOf},
                      DamageCase{"HistoryIsAFolder_History",
                                 [](auto& f) { replaceByFolder(f.historyFile()); },
                                 {"history"},
                                 historyOf},
                      DamageCase{"SnapshotIsAFolder_SlipMake",
                                 [](auto& f) { replaceByFolder(f.snapshotFile()); },
                                 {"slip", "make", "●跨度", "2"},
                                 snapshotOf},
                      DamageCase{"SnapshotIsAFolder_SlipList",
                                 [](auto& f) { replaceByFolder(f.snapshotFile()); },
                                 {"slip", "list"},
                                 snapshotOf},
                      DamageCase{"PlanFileIsAFolder_PlanList",
                                 [](auto& f) { replaceByFolder(f.planFile()); },
                                 {"plan", "list"},
                                 planOf},
                      DamageCase{"HistoryReadOnly_Add",
                                 [](auto& f) { makeReadOnly(f.historyFile()); },
                                 {"add", "2026004 456"},
                                 historyOf},
                      DamageCase{"SettingsReadOnly_Regroup",
                                 [](auto& f) { makeReadOnly(f.settingsFile()); },
                                 {"regroup"},
                                 settingsOf},
                      DamageCase{"UserFileReadOnly_User",
                                 [](auto& f) { makeReadOnly(f.userFile()); },
                                 {"user", "李四"},
                                 userOf}),
    [](const auto& param) { return std::string(param.param.name); });

// Commands that work out numbers from the draws (the issue a slip is for,
// the prizes, the latest draw of a plan) refuse a damaged history instead of
// going on as if there were no draws, and write nothing.
TEST(DamagedHistory, CommandsThatNeedTheDrawsRefuseIt) {
  // No slip or plan "a" exists here, yet the plan commands are expected to name the damaged
  // history: that complaint has to come ahead of one about the missing name.
  const std::vector<std::vector<std::string>> commands = {{"slip", "make", "●跨度", "2"},
                                                          {"slip", "compound", "123", "456", "789"},
                                                          {"check"},
                                                          {"verify"},
                                                          {"plan", "make", "a"},
                                                          {"plan", "show", "a"}};
  for (const auto& command : commands) {
    SCOPED_TRACE(command[0] + " " + (command.size() > 1 ? command[1] : ""));
    testing::TempFolder temp;
    const ProgramFolder folder(temp.path());
    // The file can be read and its first draws are well formed; the damage lies in the last line,
    // whose key is no year.
    testing::writeBytes(folder.historyFile(), "[h]\r\n2026=123045998\r\n####=456\r\n");
    testing::writeBytes(folder.userFile(), "[system]\r\nuser=张三\r\n");
    testing::writeBytes(folder.snapshotFile(), "a\r\nb\r\n\r\n");
    testing::writeBytes(folder.planFile(), "[jh]\r\n");

    const CliRun result = testing::runCliIn(temp.path().string(), command);

    EXPECT_EQ(result.status, kExitFailure) << result.out << result.err;
    EXPECT_NE(result.err.find("历史数据文件已损坏"), std::string::npos) << result.err;
    EXPECT_EQ(testing::readBytes(folder.snapshotFile()), "a\r\nb\r\n\r\n");
    EXPECT_EQ(testing::readBytes(folder.planFile()), "[jh]\r\n");
    // directory_iterator throws on a folder that does not exist, hence the test. The extension is
    // compared because slip files share this folder with other data files.
    if (fs::exists(folder.slipFolder())) {
      for (const auto& entry : fs::directory_iterator(folder.slipFolder()))
        EXPECT_NE(entry.path().extension(), ".t") << entry.path();
    }
  }
}

// A slip is written before the slip list that names it; when the list then
// cannot be written, the new slip file goes again, so that no file is left
// that no list shows.
TEST(FailedSlipListWrite, LeavesNoUnlistedSlipFile) {
  const std::vector<std::vector<std::string>> commands = {
      {"slip", "make", "●跨度", "2"}, {"slip", "compound", "123", "456", "789"}};
  for (const auto& command : commands) {
    testing::TempFolder temp;
    const ProgramFolder folder(temp.path());
    testing::writeBytes(folder.historyFile(), kHistory);
    testing::writeBytes(folder.userFile(), "[system]\r\nuser=张三\r\n");
    testing::writeBytes(folder.snapshotFile(), "a\r\nb\r\n\r\n");
    // Set last, since the list needs its content first, and set on the list alone: the folder
    // still takes new files, so the slip can be written and the failure falls in the second step.
    makeReadOnly(folder.snapshotFile());

    const CliRun result = testing::runCliIn(temp.path().string(), command);

    EXPECT_EQ(result.status, kExitFailure) << command[1] << result.out << result.err;
    EXPECT_NE(result.err.find("只读"), std::string::npos) << result.err;
    EXPECT_EQ(testing::readBytes(folder.snapshotFile()), "a\r\nb\r\n\r\n");
    for (const auto& entry : fs::directory_iterator(folder.slipFolder())) {
      EXPECT_NE(entry.path().extension(), ".t") << command[1] << ": " << entry.path();
    }
  }
}

// A command that needs the data folders prints the core's reason when they
// cannot be made (here: a program folder nobody may write to).
TEST(DataFoldersNotMade, AreToldWithTheCoresText) {
  testing::TempFolder temp;
  const ProgramFolder folder(temp.path());
  // 0555 leaves reading and searching but no writing, so nothing can be created inside the folder.
  fs::permissions(temp.path(), fs::perms(0555));
  CliRun result{};
  {
    testing::PermissionChecksEnforced enforced;
    // For a process that mode bits do not bind, such as one run by root, 0555 stops nothing and
    // there would be no failure to look at.
    if (!enforced.active()) GTEST_SKIP() << "permission bits do not apply";
    result = testing::runCliIn(temp.path().string(), {"regroup"});
  }
  // Adding the owner's bits to 0555 gives 0755, so the folder can be written to again before the
  // test ends.
  fs::permissions(temp.path(), fs::perms::owner_all, fs::perm_options::add);

  EXPECT_EQ(result.status, kExitFailure) << result.out;
  // rfind with position 0 matches solely at the start, so this is a "begins with" test; whatever
  // follows the reason is left open.
  EXPECT_EQ(result.err.rfind("3dtolvane-cli: 无法建立数据文件夹 " + folder.dataFolder().string() +
                                 "：没有访问权限",
                             0),
            0u)
      << result.err;
  EXPECT_FALSE(fs::exists(folder.dataFolder()));
}

TEST(FileModes, ARewriteKeepsTheModeAndALinkIsWrittenThrough) {
#ifdef _WIN32
  GTEST_SKIP()
      << "Windows keeps no permission bits, and a symbolic link needs an administrator there";
#else
  testing::TempFolder temp;
  const ProgramFolder folder(temp.path());
  const fs::path real = temp.path() / "elsewhere" / "3ddata.h";
  testing::writeBytes(real, kHistory);
  fs::create_directories(folder.cpdataFolder());
  fs::create_symlink(real, folder.historyFile());
  testing::writeBytes(folder.settingsFile(), "[s]\r\nkx=18\r\n");
  // 0600 is narrower than what a new file gets under a common umask (0644 under 022), so a rewrite
  // that lost the mode would show up.
  fs::permissions(folder.settingsFile(), fs::perms(0600));

  // 2026004 is the year's fourth issue, so its number goes behind the digits already there:
  // 123045998 becomes 123045998456.
  EXPECT_EQ(testing::runCliIn(temp.path().string(), {"add", "2026004 456"}).status, kExitOk);
  // Both checks are needed: a new file renamed over the link would leave a plain file here and the
  // old bytes in the target.
  EXPECT_TRUE(fs::is_symlink(folder.historyFile()));
  EXPECT_EQ(testing::readBytes(real), "[h]\r\n2026=123045998456\r\n");

  EXPECT_EQ(testing::runCliIn(temp.path().string(), {"regroup"}).status, kExitOk);
  EXPECT_EQ(fs::status(folder.settingsFile()).permissions() & fs::perms::all, fs::perms(0600));
#endif
}

}  // namespace
}  // namespace tolvane::cli
