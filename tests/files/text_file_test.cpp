#include "files/text_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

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
}

TEST(TextFile, SplitsAndJoinsCrLf) {
  EXPECT_EQ(splitCrLf("a\r\nb\r\n"), (std::vector<std::string>{"a", "b", ""}));
  EXPECT_EQ(splitCrLf(""), (std::vector<std::string>{""}));
  EXPECT_EQ(splitText("a||b", '|'), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(joinLinesCrLf({"a", "b"}), "a\r\nb\r\n");
}

}  // namespace
}  // namespace tolvane
