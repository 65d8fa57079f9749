/*
 * Checks where export and backtest may put their CSV files. The fixture holds two temporary
 * folders, one for the program with history, plans and settings, one for the user. Targets under
 * the program's data and music folders, or links to its data files, are refused with the data
 * unchanged; the top level of the program folder and the user's folder are allowed. Further tests
 * cover the wait for the folder lock, the user's own files that look like temporaries, and the
 * wording of failures.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>

#include "cli/command_registry.h"
#include "files/folder_lock.h"
#include "support/cli_runner.h"
#include "support/draw_generator.h"
#include "support/file_fixtures.h"
#include "support/temp_folder.h"

namespace tolvane::cli {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;

// The program folder with a history and plans, and a folder of the user's.
class OutputTargetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ProgramFolder(program.path()).createDataFolders();
    testing::writeBytes(program / "data/CPdata/3ddata.h",
                        testing::historyFileText(testing::generateHistory(9, 40)));
    testing::writeBytes(program / "data/3d/jh.cptz", "[jh]\r\n");
    testing::writeBytes(program / "data/3d/sz.ini", "[s]\r\nkjwz=x\r\n");
  }
  CliRun run(std::vector<std::string> arguments) {
    return testing::runCliIn(program.path().string(), std::move(arguments));
  }
  // Every data file's bytes, to see that a refused command changed none.
  std::string dataFiles() const {
    // The "|" behind each file marks where it ends, so bytes that moved from one file to the next
    // would change the joined text.
    std::string all;
    for (const char* name : {"data/CPdata/3ddata.h", "data/3d/jh.cptz", "data/3d/sz.ini"})
      all += testing::readBytes(program / name) + "|";
    return all;
  }

  testing::TempFolder program;
  testing::TempFolder user;
};

TEST_F(OutputTargetTest, ExportAndBacktestTableNeverWriteOverTheProgramsFiles) {
  if (!testing::symbolicLinksAvailable()) GTEST_SKIP() << "no symbolic links can be made here";
  fs::create_symlink(program / "data/3d/jh.cptz", user / "plans-link.csv");
  // A hard link is the same file under a second name, and nothing in its path points to the
  // program folder, so comparing paths would let it pass. Making it needs both temporary folders
  // on one file system.
  fs::create_hard_link(program / "data/CPdata/3ddata.h", user / "history-copy.csv");
  const std::string before = dataFiles();
  const std::string historyCopy = testing::readBytes(user / "history-copy.csv");
  // The two names that do not exist yet show that new files under data and music are refused too,
  // not just overwriting.
  for (const fs::path& target :
       {program / "data/CPdata/3ddata.h", program / "data/3d/sz.ini", program / "data/3d/jh.cptz",
        program / "data/new.csv", program / "music/x.csv", user / "plans-link.csv",
        user / "history-copy.csv"}) {
    // Seven targets get an export and three of them a backtest as well, ten runs in total.
    std::vector<std::vector<std::string>> commands = {{"export", target.string()}};
    // The backtest goes through the same check; a few targets show it.
    if (target.parent_path() == user.path() || target.filename() == "jh.cptz")
      commands.push_back({"backtest", "--last", "3", "--top", "2", "--csv", target.string()});
    for (const std::vector<std::string>& arguments : commands) {
      const CliRun result = run(arguments);
      EXPECT_EQ(result.status, kExitFailure) << arguments[0] << " " << target;
      EXPECT_NE(result.err.find("不能写在这里"), std::string::npos) << result.err;
    }
  }
  EXPECT_EQ(dataFiles(), before);
  // The copy is compared on its own because a file renamed over it would break the link and leave
  // the program's history intact.
  EXPECT_EQ(testing::readBytes(user / "history-copy.csv"), historyCopy);
  EXPECT_FALSE(fs::exists(program / "data/new.csv"));
  EXPECT_FALSE(fs::exists(program / "music/x.csv"));
}

TEST_F(OutputTargetTest, OutputsInTheUsersFolderAndTheProgramFolderAreWritten) {
  for (const fs::path& target : {user / "导出.csv", program / "导出.csv"}) {
    EXPECT_EQ(run({"export", target.string()}).status, kExitOk) << target;
    // The export begins with a UTF-8 byte order mark, then the header line.
    EXPECT_EQ(testing::readBytes(target).rfind("\xEF\xBB\xBF期号,开奖号码\r\n", 0), 0u);
    const fs::path table = target.parent_path() / "回测.csv";
    EXPECT_EQ(run({"backtest", "--last", "3", "--top", "2", "--csv", table.string()}).status,
              kExitOk);
    EXPECT_TRUE(fs::exists(table));
  }
}

TEST_F(OutputTargetTest, AnOutputInTheProgramFolderWaitsForAnotherWriter) {
  using namespace std::chrono_literals;
  const ProgramFolder folder(program.path());
  for (const fs::path& target : {user / "导出.csv", program / "导出.csv"}) {
    const bool inProgramFolder = target.parent_path() == program.path();
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"export", target.string()},
             {"backtest", "--last", "3", "--top", "2", "--csv", target.string()}}) {
      // The second command reuses the first one's target; with that file left in place, the check
      // that nothing is written during the wait would fail.
      fs::remove(target);
      // Another writer (a thread of its own: the lock is re-entrant in one)
      // holds the folder while the command runs.
      std::optional<Result<WriteLock>> writer = WriteLock::acquire(folder);
      ASSERT_TRUE(writer->ok()) << writer->message();
      // launch::async forces a thread of its own; a deferred call would not start before get(),
      // and wait_for would report it as deferred.
      auto running = std::async(std::launch::async, [&] { return run(arguments); });
      if (inProgramFolder) {
        EXPECT_EQ(running.wait_for(300ms), std::future_status::timeout) << arguments[0];
        EXPECT_FALSE(fs::exists(target)) << arguments[0];
        // Releasing the lock lets the waiting command go on. For a target in the user's folder the
        // lock is kept until after the next wait.
        writer.reset();
      }
      // An output elsewhere is written while the other writer still holds
      // the folder: it has no need of the lock.
      ASSERT_EQ(running.wait_for(kWritePatience / 2), std::future_status::ready) << arguments[0];
      writer.reset();
      const CliRun result = running.get();
      EXPECT_EQ(result.status, kExitOk) << arguments[0] << " " << target << result.err;
      EXPECT_TRUE(fs::exists(target)) << arguments[0] << " " << target;
    }
  }
}

TEST_F(OutputTargetTest, AWriteLeavesOtherFilesOfTheUsersFolderAlone) {
  // Named like a temporary of an interrupted write, and old: still the
  // user's file.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
  // The second name carries that of the export's own target, so matching on the target's name
  // would not tell it from a leftover.
  for (const char* name : {".年度报告.docx.tmp4711", ".导出.csv.tmp12", ".x.3dtolvane-tmp5"}) {
    testing::writeBytes(user / name, "the user's");
    fs::last_write_time(user / name, old);
  }
  ASSERT_EQ(run({"export", (user / "导出.csv").string()}).status, kExitOk);
  ASSERT_EQ(
      run({"backtest", "--last", "3", "--top", "2", "--csv", (user / "回测.csv").string()}).status,
      kExitOk);
  for (const char* name : {".年度报告.docx.tmp4711", ".导出.csv.tmp12", ".x.3dtolvane-tmp5"})
    EXPECT_TRUE(fs::exists(user / name)) << name;
}

TEST_F(OutputTargetTest, ANameNotInUtf8IsRefusedAndAFailedWriteSaysItsPrefixOnce) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows names are UTF-16 text: a name cannot hold bytes that are not text";
#endif
  // "测试" in GBK bytes.
  const std::string gbkName = (user.path() / "\xB2\xE2\xCA\xD4.csv").string();
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"export", gbkName}, {"backtest", "--last", "3", "--top", "2", "--csv", gbkName}}) {
    const CliRun result = run(arguments);
    EXPECT_EQ(result.status, kExitFailure);
    EXPECT_NE(result.err.find("不是 UTF-8 编码"), std::string::npos) << result.err;
  }
  // An empty folder means that no temporary file was left behind either.
  EXPECT_TRUE(fs::is_empty(user.path()));

  // The parent folder does not exist, which makes the write itself fail.
  const CliRun result = run({"export", (user / "missing/导出.csv").string()});
  EXPECT_EQ(result.status, kExitFailure);
  const size_t first = result.err.find("无法写入文件");
  ASSERT_NE(first, std::string::npos) << result.err;
  // Searching on from first + 1 finds a second prefix, as would appear if two layers each put it
  // in front.
  EXPECT_EQ(result.err.find("无法写入文件", first + 1), std::string::npos) << result.err;
}

}  // namespace
}  // namespace tolvane::cli
