// The folder's locks as a writer meets them: a command that changed the
// folder lets the write lock go before its output is taken (a slow reader
// of the output keeps no other writer waiting), and a program folder that
// cannot be opened is told as such, not as a busy one.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#ifndef _WIN32
#include <sys/stat.h>
#endif
#include "cli/command_registry.h"
#include "files/folder_lock.h"

#include "support/cli_runner.h"
#include "support/file_fixtures.h"
#include "support/permission_checks.h"
#include "support/temp_folder.h"

namespace tolvane::cli {
namespace {

// An output that, when first written to, looks from another thread whether
// a writer could take the folder's lock now.
class LookingOutput : public std::stringbuf {
 public:
  explicit LookingOutput(const ProgramFolder& folder) : folder_(folder) {}
  bool looked = false;
  bool lockFree = false;

 protected:
  std::streamsize xsputn(const char* text, std::streamsize size) override {
    look();
    return std::stringbuf::xsputn(text, size);
  }
  int_type overflow(int_type c) override {
    look();
    return std::stringbuf::overflow(c);
  }

 private:
  void look() {
    if (looked) return;
    looked = true;
    std::thread([this] {
      lockFree = WriteLock::acquire(folder_, std::chrono::milliseconds(0)).ok();
    }).join();
  }
  ProgramFolder folder_;
};

TEST(WriterOutput, IsGivenAfterTheLockIsLetGo) {
  testing::TempFolder folder;
  const ProgramFolder program(folder.path());
  ASSERT_TRUE(program.createDataFolders());
  testing::writeBytes(folder / "data/CPdata/3ddata.h", "[h]\r\n2026=123\r\n");
  testing::writeBytes(folder / "draws.csv", "期号,号码\r\n2026002,456\r\n");
  for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
           {"import", (folder / "draws.csv").string()}, {"add", "2026003 789"}, {"regroup"}}) {
    LookingOutput buffer(program);
    std::ostream out(&buffer);
    std::ostringstream err;
    std::vector<std::string> arguments = {"--folder", folder.path().string()};
    arguments.insert(arguments.end(), command.begin(), command.end());
    EXPECT_EQ(runCommandLine(arguments, out, err), kExitOk) << command[0] << err.str();
    EXPECT_TRUE(buffer.looked) << command[0];
    EXPECT_TRUE(buffer.lockFree) << command[0];
  }
}

TEST(WriterOutput, AProgramFolderThatCannotBeOpenedIsNotCalledBusy) {
#ifdef _WIN32
  GTEST_SKIP()
      << "a folder nobody may open cannot be made on Windows, which keeps no permission bits";
#else
  testing::TempFolder folder;
  ASSERT_TRUE(ProgramFolder(folder.path()).createDataFolders());
  testing::writeBytes(folder / "data/CPdata/3ddata.h", "[h]\r\n2026=123\r\n");
  testing::writeBytes(folder / "draws.csv", "2026002,456\r\n");
  testing::writeBytes(folder / "data/3d/sz.ini", "[s]\r\nkjwz=http://127.0.0.1:9\r\n");
  const std::string before = testing::readBytes(folder / "data/CPdata/3ddata.h");
  for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
           {"add", "2026002 456"}, {"update"}, {"import", (folder / "draws.csv").string()}}) {
    ASSERT_EQ(::chmod(folder.path().c_str(), 0333), 0);
    testing::CliRun result{};
    {
      testing::PermissionChecksEnforced enforced;
      ASSERT_TRUE(enforced.active());
      result = testing::runCliIn(folder.path().string(), command);
    }
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    EXPECT_EQ(result.status, kExitFailure) << command[0];
    EXPECT_NE(result.err.find("无法锁定文件夹 " + folder.path().string()), std::string::npos)
        << command[0] << ": " << result.err;
    EXPECT_EQ(result.err.find(kBusyText), std::string::npos) << command[0];
  }
  EXPECT_EQ(testing::readBytes(folder / "data/CPdata/3ddata.h"), before);
#endif
}

}  // namespace
}  // namespace tolvane::cli
