#include "files/text_file.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <chrono>
#include <csignal>

#include "files/ini_store.h"
#include "support/file_fixtures.h"
#include "support/temp_folder.h"

namespace tolvane {
namespace {

using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

TEST(TextFile, WritesGbkAndReadsBackUtf8) {
  TempFolder folder;
  const auto path = folder / "a.txt";
  ASSERT_TRUE(writeTextFileAtomically(path, "投注金额：12注\r\n"));
  EXPECT_EQ(readBytes(path),
            "\xCD\xB6\xD7\xA2\xBD\xF0\xB6\xEE\xA3\xBA"
            "12\xD7\xA2\r\n");
  EXPECT_EQ(readWholeFile(path), "投注金额：12注\r\n");
}

TEST(TextFile, MissingFileReadsEmpty) {
  TempFolder folder;
  EXPECT_EQ(readWholeFile(folder / "missing"), "");
  EXPECT_EQ(readWholeFile(folder.path()), "");  // a folder is not a file
}

TEST(TextFile, WriteIntoMissingFolderFailsAndSaysWhy) {
  TempFolder folder;
  const WriteResult result = writeTextFileAtomically(folder / "no/such/file", "x");
  EXPECT_FALSE(result);
  EXPECT_NE(result.message().find("no/such/file"), std::string::npos);
}

// A full disk, simulated with a file-size limit (which binds root too): the
// write fails, the old file is untouched and no temporary file is left.
TEST(TextFile, FailedWriteKeepsTheOldFile) {
#ifdef _WIN32
  GTEST_SKIP()
      << "the full disk is simulated with a file-size limit (setrlimit), which Windows lacks";
#else
  TempFolder folder;
  const auto path = folder / "sz.ini";
  writeBytes(path, "[s]\r\nold=1\r\n");

  rlimit previous{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  auto* previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = previous;
  small.rlim_cur = 16;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const WriteResult result = writeTextFileAtomically(path, std::string(4096, 'x'));
  setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(result);
  EXPECT_EQ(readBytes(path), "[s]\r\nold=1\r\n");
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    ++entries;
  }
  EXPECT_EQ(entries, 1u);
#endif
}

TEST(TextFile, SplitsAndJoinsCrLf) {
  EXPECT_EQ(splitCrLf("a\r\nb\r\n"), (std::vector<std::string>{"a", "b", ""}));
  EXPECT_EQ(splitCrLf(""), (std::vector<std::string>{""}));
  EXPECT_EQ(splitText("a||b", '|'), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(joinLinesCrLf({"a", "b"}), "a\r\nb\r\n");
}

}  // namespace
}  // namespace tolvane

namespace tolvane {
namespace {

TEST(ReadResultOfAFile, TellsMissingFromUnreadable) {
  testing::TempFolder temp;
  const ReadResult missing = readTextFile(temp / "none");
  EXPECT_TRUE(missing.ok());
  EXPECT_TRUE(missing.missing());
  std::filesystem::create_directories(temp / "folder");
  const ReadResult folder = readTextFile(temp / "folder");
  EXPECT_FALSE(folder.ok());
  EXPECT_NE(folder.message().find("无法读取文件"), std::string::npos) << folder.message();
  // A folder in the place of a settings file is not replaced by a write.
  EXPECT_FALSE(writeIniValue("s", "k", "v", temp / "folder").ok());
  EXPECT_TRUE(std::filesystem::is_directory(temp / "folder"));
}

TEST(StaleTemporaries, AreRemovedOnlyInAProgramFolderAndOnlyOfTheProgramsNaming) {
  testing::TempFolder program;
  testing::TempFolder user;
  allowTemporarySweepIn(program.path());
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  const std::vector<std::string> names = {".all.3dtolvane-tmp1234", ".data.3dtolvane-tmp99",
                                          ".all.3dtolvane-tmpx", "all.3dtolvane-tmp5",
                                          ".报告.docx.tmp4711"};
  for (const auto* folder : {&program, &user}) {
    std::filesystem::create_directories(*folder / "data/3d");
    for (const std::string& name : names) {
      testing::writeBytes(*folder / ("data/3d/" + name), "left over");
      std::filesystem::last_write_time(*folder / ("data/3d/" + name), old);
    }
    testing::writeBytes(*folder / "data/3d/.sz.ini.3dtolvane-tmp777", "a write of this process");
    ASSERT_TRUE(writeTextFileAtomically(*folder / "data/3d/jh.cptz", "[jh]\r\n").ok());
  }
  // In the program folder (below its root): the program's own old ones go.
  EXPECT_FALSE(std::filesystem::exists(program / "data/3d/.all.3dtolvane-tmp1234"));
  EXPECT_FALSE(std::filesystem::exists(program / "data/3d/.data.3dtolvane-tmp99"));
  // Not of its naming, or younger than this process: kept.
  for (const char* name : {".all.3dtolvane-tmpx", "all.3dtolvane-tmp5", ".报告.docx.tmp4711",
                           ".sz.ini.3dtolvane-tmp777"})
    EXPECT_TRUE(std::filesystem::exists(program / (std::string("data/3d/") + name))) << name;
  // A folder of the user's is never swept.
  for (const std::string& name : names)
    EXPECT_TRUE(std::filesystem::exists(user / ("data/3d/" + name))) << name;
}

}  // namespace
}  // namespace tolvane

namespace tolvane {
namespace {

// The program's own files (slips) are never written through a link at
// their name, planted before the write or while it runs; a plain file is
// replaced and a new one made as before. Each case writes "新" to a.t in
// `own`, next to a file outside.t that a link may point at.
TEST(OwnFileWrite, NeverFollowsOrReplacesALinkAtTheName) {
  if (!testing::symbolicLinksAvailable()) GTEST_SKIP() << "no symbolic links can be made here";
  namespace fs = std::filesystem;
  enum class Before { Nothing, PlainFile, LinkToFile, DanglingLink, LinkPlantedDuringWrite };
  struct Case {
    const char* name;
    Before before;
    bool written;
  };
  for (const Case& c :
       {Case{"new file", Before::Nothing, true},
        Case{"plain file replaced", Before::PlainFile, true},
        Case{"link to a file", Before::LinkToFile, false},
        Case{"dangling link", Before::DanglingLink, false},
        Case{"link planted during the write", Before::LinkPlantedDuringWrite, false}}) {
    testing::TempFolder temp;
    fs::create_directories(temp / "own");
    const fs::path path = temp / "own" / "a.t";
    const fs::path outside = temp / "outside.t";
    if (c.before != Before::DanglingLink) testing::writeBytes(outside, "precious");
    if (c.before == Before::PlainFile) testing::writeBytes(path, "old");
    if (c.before == Before::LinkToFile || c.before == Before::DanglingLink) {
      fs::create_symlink(outside, path);
    }

    AtomicFileWrite write(path, NameRule::OwnFileOnly);
    write.write("new", true);
    if (c.before == Before::LinkPlantedDuringWrite) fs::create_symlink(outside, path);
    const WriteResult result = write.commit();

    EXPECT_EQ(static_cast<bool>(result), c.written) << c.name << ": " << result.message();
    if (c.written) {
      EXPECT_EQ(testing::readBytes(path), "new") << c.name;
    } else {
      EXPECT_NE(result.message().find("无法写入文件"), std::string::npos) << c.name;
      EXPECT_TRUE(fs::is_symlink(path)) << c.name;
    }
    if (c.before == Before::DanglingLink) {
      EXPECT_FALSE(fs::exists(outside)) << c.name;
    } else {
      EXPECT_EQ(testing::readBytes(outside), "precious") << c.name;
    }
    // No temporary is left anywhere.
    for (const auto& entry : fs::recursive_directory_iterator(temp.path())) {
      EXPECT_EQ(entry.path().filename().string().find("3dtolvane-tmp"), std::string::npos)
          << c.name;
    }
  }
}

}  // namespace
}  // namespace tolvane
