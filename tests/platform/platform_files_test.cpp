// The platform layer where the two systems differ most: names that are not
// ASCII, a file replaced while it is open, a lock held by another process.
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
// windows.h makes COM's "interface" a macro; the program uses the word.
#undef interface
#endif

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "files/folder_lock.h"
#include "files/program_folder.h"
#include "files/system_failure.h"
#include "files/text_file.h"
#include "platform/file_access.h"
#include "platform/lock_handle.h"
#include "platform/processes.h"
#include "platform/program_location.h"
#include "platform/user_folders.h"
#include "platform/utf8_path.h"
#include "support/cli_runner.h"
#include "support/temp_folder.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;
using platform::pathFromUtf8;
using platform::utf8Text;

// The name mixes Chinese characters, a space and full-width brackets, so a path that is converted
// wrongly or left unquoted on a command line fails to resolve.
constexpr const char* kChineseFolder = "彩票 数据（测试）";
constexpr const char* kChineseSlip = "我的方案";

TEST(Utf8Path, ChineseNamesCrossTheBoundaryUnchanged) {
  // The character 𠀀 lies beyond the first 65536 code points: it takes four bytes in UTF-8 and a
  // pair of units in a Windows path, so a conversion that goes unit by unit would break it.
  for (const std::string name : {"3ddata.h", kChineseFolder, "€ ✓ 𠀀 汉字"}) {
    EXPECT_EQ(utf8Text(pathFromUtf8(name)), name);
    EXPECT_EQ(utf8Text(pathFromUtf8(name).filename()), name);
  }
  // Only the sizes are compared, because the separator may be a backslash on Windows; either one
  // is a single byte.
  EXPECT_EQ(utf8Text(pathFromUtf8("数据") / pathFromUtf8("三.t")).size(),
            std::string("数据/三.t").size());
}

TEST(Utf8Path, AFolderWithAChineseNameHoldsTheProgramsFiles) {
  testing::TempFolder temp;
  const fs::path root = temp.path() / pathFromUtf8(kChineseFolder);
  const ProgramFolder folder(root);
  // The root does not exist yet, so this call has to create it along with the data folders before
  // a slip can be written.
  ASSERT_FALSE(folder.createDataFolders().refused);
  // The name the system shows is the one the program used.
  bool found = false;
  for (const auto& entry : fs::directory_iterator(temp.path()))
    found = found || utf8Text(entry.path().filename()) == kChineseFolder;
  // Listing the parent reads the name back from the system. Opening the folder by the same path
  // would also succeed if both conversions were wrong in the same way.
  EXPECT_TRUE(found);

  const fs::path slip = folder.slipFile(kChineseSlip);
  ASSERT_TRUE(writeTextFileAtomically(slip, "注数：1\r\n123\r\n", NameRule::OwnFileOnly));
  EXPECT_EQ(utf8Text(slip.filename()), std::string(kChineseSlip) + ".t");
  const ReadResult read = readTextFile(slip);
  ASSERT_TRUE(read);
  EXPECT_EQ(read.text(), "注数：1\r\n123\r\n");

  // Messages name the folder in UTF-8, whatever the system's code page.
  const std::string message = writeFailureText(slip, "x");
  EXPECT_NE(message.find(kChineseFolder), std::string::npos) << message;
  EXPECT_NE(message.find(std::string(kChineseSlip) + ".t"), std::string::npos) << message;
}

TEST(Utf8Path, TheCommandLineToolWorksInAFolderWithAChineseName) {
  testing::TempFolder temp;
  const fs::path root = temp.path() / pathFromUtf8(kChineseFolder);
  fs::create_directories(root / "data" / "CPdata");
  // The history file is put in place first, so that the tool, started with this folder as UTF-8
  // text, has data to find. A mangled name would show up as a missing file.
  ASSERT_TRUE(
      writeTextFileAtomically(root / "data" / "CPdata" / "3ddata.h", "[h]\r\n2024=123456\r\n"));
  const testing::CliRun run = testing::runCliIn(utf8Text(root), {"history"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err.find("does not exist"), std::string::npos) << run.err;
}

// Linux replaces a file that another reader holds open; Windows (and Wine)
// may refuse while it is open. Either way nothing is half-written, nothing
// is left behind, and the user is told the file is in use.
TEST(AtomicWrite, AFileOpenForReadingIsReplacedOrToldBusyNeverDamaged) {
  testing::TempFolder temp;
  const fs::path file = temp / "sz.ini";
  ASSERT_TRUE(writeFileBytesAtomically(file, "old"));
  int error = 0;
  // The reader is opened before the second write and stays open across it, which is the situation
  // under test.
  platform::OpenFile reader = platform::OpenFile::forReading(file, error);
  ASSERT_TRUE(reader.isOpen()) << systemFailureText(error);

  const WriteResult written = writeFileBytesAtomically(file, "new");
  char buffer[8] = {};
  // Both contents are three bytes long, so the length alone proves nothing; the bytes read must
  // still be the old ones.
  EXPECT_EQ(reader.read(buffer, sizeof buffer, error), 3);
  EXPECT_EQ(std::string(buffer, 3), "old");  // the reader keeps what it opened
  // Either result is accepted here, but the file must agree with it: the new content after
  // success, the old content after a refusal.
  if (written) {
    EXPECT_EQ(readFileBytes(file), std::optional<std::string>("new"));
  } else {
    EXPECT_NE(written.message().find("占用"), std::string::npos) << written.message();
    EXPECT_EQ(readFileBytes(file), std::optional<std::string>("old"));
  }
#ifndef _WIN32
  EXPECT_TRUE(written) << written.message();
#endif
  // With the reader gone nothing holds the file, so the next write has to succeed on both systems.
  reader.close();
  EXPECT_TRUE(writeFileBytesAtomically(file, "newer"));
  EXPECT_EQ(readFileBytes(file), std::optional<std::string>("newer"));
  size_t entries = 0;
  // The folder held nothing but sz.ini, so a second entry could only be a leftover of one of the
  // writes, the refused one included.
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(temp.path())) ++entries;
  EXPECT_EQ(entries, 1u) << "a temporary was left behind";
}

TEST(AtomicWrite, ANewFileNeverReplacesOneThatAppearedMeanwhile) {
  testing::TempFolder temp;
  const fs::path file = temp / "new.t";
  // The writer starts while the name is still free, and the other file appears before the commit.
  // A check made only at the start would miss it, so commit itself has to refuse.
  AtomicFileWrite write(file, NameRule::OwnFileOnly);
  write.write("mine", true);
  ASSERT_TRUE(writeFileBytesAtomically(file, "theirs"));
  EXPECT_FALSE(write.commit());
  EXPECT_EQ(readFileBytes(file), std::optional<std::string>("theirs"));
}

TEST(AtomicWrite, AReadOnlyFileIsRefusedAndKept) {
  testing::TempFolder temp;
  const fs::path file = temp / "locked.t";
  ASSERT_TRUE(writeFileBytesAtomically(file, "kept"));
  // Linux lets a rename replace a read-only file as long as the folder is writable, so the refusal
  // has to come from looking at the file's own permissions.
  fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const WriteResult written = writeFileBytesAtomically(file, "lost");
  EXPECT_FALSE(written);
  EXPECT_NE(written.message().find("只读"), std::string::npos) << written.message();
  // Windows does not delete read-only files, so the permission is given back before the test ends.
  fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(readFileBytes(file), std::optional<std::string>("kept"));
}

TEST(FileStatus, TellsFoldersFilesAndMissingNamesApart) {
  testing::TempFolder temp;
  ASSERT_TRUE(writeFileBytesAtomically(temp / "a.txt", "x"));
  using platform::FileKind;
  EXPECT_EQ(platform::fileStatus(temp / "a.txt", platform::Links::Follow).kind, FileKind::Regular);
  EXPECT_EQ(platform::fileStatus(temp.path(), platform::Links::Follow).kind, FileKind::Folder);
  const platform::FileStatus missing = platform::fileStatus(temp / "none", platform::Links::Follow);
  EXPECT_EQ(missing.kind, FileKind::Missing);
  // The error is an errno value on both systems, so callers can compare it without a case for
  // Windows.
  EXPECT_EQ(missing.error, ENOENT);
  // A folder read as a file is named as such, not as a permission problem.
  const ReadResult folderRead = readFileBytesChecked(temp.path());
  EXPECT_FALSE(folderRead);
  EXPECT_NE(folderRead.message().find("这是一个文件夹"), std::string::npos) << folderRead.message();
}

TEST(Platform, TheRunningExecutableIsKnown) {
  const fs::path executable = platform::runningExecutable();
  ASSERT_FALSE(executable.empty());
  EXPECT_TRUE(fs::is_regular_file(executable)) << utf8Text(executable);
  EXPECT_TRUE(platform::canWriteInFolder(fs::temp_directory_path()));
  // A missing folder counts as not writable.
  EXPECT_FALSE(platform::canWriteInFolder(fs::temp_directory_path() / "no such folder"));
}

#ifdef _WIN32
// Windows keeps a user's data below the local application data folder.
TEST(Platform, AUsersDataLivesInTheLocalApplicationDataFolder) {
  const fs::path local = platform::localApplicationDataFolder();
  ASSERT_FALSE(local.empty());
  EXPECT_TRUE(local.is_absolute()) << utf8Text(local);
}

// The lock of another process: the test starts this very executable again,
// to run only HoldsTheWindowLockForAnotherProcess, which holds the window
// lock until it is told to let go.
constexpr const char* kHolderFolderVariable = "TOLVANE_TEST_HOLD_WINDOW_LOCK";

TEST(LockHolder, HoldsTheWindowLockForAnotherProcess) {
  const std::string folderText = platform::environmentText(kHolderFolderVariable);
  // An ordinary run of all tests reaches this one too; without the variable there is no folder to
  // lock, so it skips.
  if (folderText.empty()) GTEST_SKIP() << "run only by CrossProcessLock as its other process";
  const ProgramFolder folder(pathFromUtf8(folderText));
  // The lock lives as long as this variable, that is, through the waiting loop to the end of the
  // test.
  const auto lock = WindowLock::acquire(folder);
  ASSERT_TRUE(lock.has_value());
  // The file "held" is written only after the lock is taken, so the other process can read its
  // presence as proof of the lock.
  ASSERT_TRUE(writeFileBytesAtomically(folder.root() / "held", "1"));
  // The deadline ends this process even if the one that started it dies and never writes
  // "release".
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!fs::exists(folder.root() / "release") && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// Two files in the shared folder keep the processes in step: the child writes "held" once it has
// the lock, and this test writes "release" once its checks are done. In between, the lock must be
// visible here and must turn away both writers and a second window.
TEST(CrossProcessLock, AWindowLockOfAnotherProcessStopsWritersUntilItEnds) {
  testing::TempFolder temp;
  const ProgramFolder folder(temp.path() / pathFromUtf8(kChineseFolder));
  ASSERT_FALSE(folder.createDataFolders().refused);
  // The child inherits this process's environment, so the variable is set before the start. It is
  // removed straight afterwards, so that the holder test skips as usual if it runs later in this
  // process.
  ASSERT_TRUE(::SetEnvironmentVariableW(platform::wideFromUtf8(kHolderFolderVariable).c_str(),
                                        folder.root().c_str()));
  // The quotes keep a program path with spaces together as one argument.
  const std::wstring command = L"\"" + platform::runningExecutable().native() +
                               L"\" --gtest_filter=LockHolder.HoldsTheWindowLockForAnotherProcess";
  // CreateProcessW may write into the command line it is given, so it gets a modifiable string.
  std::wstring line = command;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION holder{};
  ASSERT_TRUE(::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &holder));
  ::SetEnvironmentVariableW(platform::wideFromUtf8(kHolderFolderVariable).c_str(), nullptr);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!fs::exists(folder.root() / "held") && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Without this stop, the checks below could run before the child has the lock and fail for the
  // wrong reason.
  ASSERT_TRUE(fs::exists(folder.root() / "held"));

  EXPECT_TRUE(WindowLock::heldByWindow(folder));
  EXPECT_TRUE(WindowLock::refusalForWriter(folder).refused);
  EXPECT_FALSE(WindowLock::acquire(folder).has_value());

  ASSERT_TRUE(writeFileBytesAtomically(folder.root() / "release", "1"));
  // The wait comes before the handles are closed and before the lock is tested again, since the
  // lock is only sure to be gone once the process has ended.
  EXPECT_EQ(::WaitForSingleObject(holder.hProcess, 60000), WAIT_OBJECT_0);
  // Starting from 1 keeps a failed query of the exit code from passing as success.
  DWORD status = 1;
  ::GetExitCodeProcess(holder.hProcess, &status);
  ::CloseHandle(holder.hThread);
  ::CloseHandle(holder.hProcess);
  EXPECT_EQ(status, 0u);
  // The system let go of the lock with the process.
  EXPECT_FALSE(WindowLock::heldByWindow(folder));
  // A new lock can be taken although the earlier holder was another process, so nothing it left in
  // the folder blocks the next window.
  EXPECT_TRUE(WindowLock::acquire(folder).has_value());
}

// A copy of an installed folder leaves the lock files out.
TEST(CrossProcessLock, TheLockFileIsHiddenAndEmpty) {
  testing::TempFolder temp;
  const ProgramFolder folder(temp.path());
  ASSERT_FALSE(folder.createDataFolders().refused);
  // The lock is kept in a variable so that it is still held while the file is examined.
  const auto lock = WriteLock::acquire(folder);
  ASSERT_TRUE(lock.has_value());
  const fs::path file = folder.dataFolder() / platform::kLockFileName;
  // This has to be asserted first: for a missing file GetFileAttributesW returns a value with
  // every bit set, which would pass the hidden check below.
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(fs::file_size(file), 0u);
  EXPECT_NE(::GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}
#endif

}  // namespace
}  // namespace tolvane
