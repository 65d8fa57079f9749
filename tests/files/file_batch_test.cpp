/*
 * Checks how TextFileBatch writes several files in one commit. Files are added with their text,
 * commit returns one result per file in the order of adding, and a file that fails does not keep
 * the others from being written. A table of prepared cases then shows that read-only files,
 * folders, file modes and symbolic links are treated as the rules demand. The tests also look for
 * temporary files left behind.
 */
#include "files/file_batch.h"

#include <gtest/gtest.h>

#include <functional>

#include "files/text_file.h"
#include "support/file_fixtures.h"
#include "support/temp_folder.h"

namespace tolvane {
namespace {

TEST(TextFileBatch, WritesEveryFileAndReportsEachFailure) {
  testing::TempFolder temp;
  const auto folder = temp.path();
  writeTextFileAtomically(folder / "old.t", "旧的");
  TextFileBatch batch;
  batch.add(folder / "old.t", "新的\r\n");
  // The parent folder does not exist and the batch does not create it, so this entry fails between
  // two that succeed.
  batch.add(folder / "missing" / "x.t", "无处可写");
  batch.add(folder / "new.t", "投注单");
  const std::vector<WriteResult> results = batch.commit();
  ASSERT_EQ(results.size(), 3u);
  EXPECT_TRUE(results[0]);
  EXPECT_FALSE(results[1]);
  EXPECT_NE(results[1].message().find("x.t"), std::string::npos);
  EXPECT_TRUE(results[2]);
  EXPECT_EQ(readWholeFile(folder / "old.t"), "新的\r\n");
  // The text is given in UTF-8 but stored in GBK: three characters of two bytes each.
  EXPECT_EQ(readFileBytes(folder / "new.t"), std::string("\xCD\xB6\xD7\xA2\xB5\xA5"));
  // No temporary is left behind.
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++entries;
  // Just old.t and new.t. The failed entry has left nothing either.
  EXPECT_EQ(entries, 2u);
  // A commit empties the batch, including the entry that failed.
  EXPECT_EQ(batch.size(), 0u);
}

// Slips are written in batches: a link planted at one slip's name is
// refused and left alone, the other slips are written.
TEST(TextFileBatch, OwnFilesAreNeverWrittenThroughALink) {
  if (!testing::symbolicLinksAvailable()) GTEST_SKIP() << "no symbolic links can be made here";
  testing::TempFolder temp;
  const auto folder = temp.path();
  writeTextFileAtomically(folder / "outside.t", "外面");
  std::filesystem::create_directories(folder / "own");
  // a.t is the planted link and leads out of the own folder. A write that followed it would change
  // outside.t.
  std::filesystem::create_symlink(folder / "outside.t", folder / "own" / "a.t");
  TextFileBatch batch;
  // NameRule::OwnFileOnly makes the batch refuse a link. Without this argument a link is written
  // through to its target, as the last case of the table below shows.
  batch.add(folder / "own" / "a.t", "投注单", NameRule::OwnFileOnly);
  batch.add(folder / "own" / "b.t", "投注单", NameRule::OwnFileOnly);
  const std::vector<WriteResult> results = batch.commit();
  ASSERT_EQ(results.size(), 2u);
  EXPECT_FALSE(results[0]);
  EXPECT_NE(results[0].message().find("符号链接"), std::string::npos) << results[0].message();
  EXPECT_TRUE(results[1]) << results[1].message();
  EXPECT_EQ(readWholeFile(folder / "outside.t"), "外面");
  // The link must still be a link: replacing it by a regular file would also have left outside.t
  // unchanged.
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "own" / "a.t"));
  EXPECT_EQ(readWholeFile(folder / "own" / "b.t"), "投注单");
}

// A batch writes by the same rules as a single write: each case prepares a
// file, the batch writes "新" to it next to a plain new file, and the case
// checks what became of it.
struct GuardedFileCase {
  // Used as the name of the generated test, so it may hold only letters and digits. A name
  // containing "Link" also marks a case that needs symbolic links.
  const char* name;
  // Prepares the folder; returns the path handed to the batch.
  std::function<std::filesystem::path(const std::filesystem::path&)> prepare;
  // Whether the batch is expected to write the prepared file. The plain file beside it must be
  // written in either case.
  bool written;
  // Gets the temporary folder, not the path prepare returned, and looks at the file after the
  // commit.
  std::function<void(const std::filesystem::path&)> check;
};

// Windows keeps no permission bits, only "read-only".
#ifdef _WIN32
constexpr bool kKeepsPermissionBits = false;
#else
// Decides only whether the mode is compared in ModeIsKept; the text is checked on every platform.
constexpr bool kKeepsPermissionBits = true;
#endif

// The permission bits without the file type. status() follows a symbolic link, so for a link this
// is the mode of its target.
unsigned modeOf(const std::filesystem::path& path) {
  return static_cast<unsigned>(std::filesystem::status(path).permissions() &
                               std::filesystem::perms::mask);
}

class BatchOnGuardedFile : public ::testing::TestWithParam<GuardedFileCase> {};

// The order matters: prepare sets the file up, the batch commits, and only then does check look at
// the outcome.
TEST_P(BatchOnGuardedFile, FollowsTheRulesOfASingleWrite) {
  const GuardedFileCase& c = GetParam();
  // Asked before prepare runs, because that is where the link cases create their link.
  if (std::string_view(c.name).find("Link") != std::string_view::npos &&
      !testing::symbolicLinksAvailable())
    GTEST_SKIP() << "no symbolic links can be made here";
  testing::TempFolder temp;
  const std::filesystem::path path = c.prepare(temp.path());
  TextFileBatch batch;
  batch.add(path, "新");
  batch.add(temp / "plain.t", "新");
  const std::vector<WriteResult> results = batch.commit();
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(static_cast<bool>(results[0]), c.written) << results[0].message();
  if (!c.written) {
    // A refusal has to come with a message saying that the file could not be written.
    EXPECT_NE(results[0].message().find("无法写入"), std::string::npos);
  }
  EXPECT_TRUE(results[1]);
  c.check(temp.path());
  // No temporary is left anywhere.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(temp.path())) {
    EXPECT_EQ(entry.path().filename().string().find("3dtolvane-tmp"), std::string::npos)
        << entry.path();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BatchOnGuardedFile,
    ::testing::Values(
        GuardedFileCase{"ReadOnlyFileIsRefused",
                        [](const std::filesystem::path& folder) {
                          writeTextFileAtomically(folder / "a.t", "旧");
                          // Mode 0444 takes write permission from everyone, the owner included.
                          std::filesystem::permissions(folder / "a.t",
                                                       std::filesystem::perms(0444));
                          return folder / "a.t";
                        },
                        false,
                        [](const std::filesystem::path& folder) {
                          EXPECT_EQ(readWholeFile(folder / "a.t"), "旧");
                        }},
        GuardedFileCase{"FolderInPlaceIsRefused",
                        [](const std::filesystem::path& folder) {
                          // The inner folder makes a.t a folder that is not empty, and its
                          // survival shows that nothing was removed to make room for the file.
                          std::filesystem::create_directories(folder / "a.t" / "inner");
                          return folder / "a.t";
                        },
                        false,
                        [](const std::filesystem::path& folder) {
                          EXPECT_TRUE(std::filesystem::is_directory(folder / "a.t" / "inner"));
                        }},
        GuardedFileCase{"ModeIsKept",
                        [](const std::filesystem::path& folder) {
                          writeTextFileAtomically(folder / "a.t", "旧");
                          // 0600 lets only the owner read and write. A file newly created in its
                          // place would get default permissions unless the old mode were carried
                          // over.
                          std::filesystem::permissions(folder / "a.t",
                                                       std::filesystem::perms(0600));
                          return folder / "a.t";
                        },
                        true,
                        [](const std::filesystem::path& folder) {
                          EXPECT_EQ(readWholeFile(folder / "a.t"), "新");
                          if (kKeepsPermissionBits) {
                            EXPECT_EQ(modeOf(folder / "a.t"), 0600u);
                          }
                        }},
        GuardedFileCase{"LinkIsWrittenThroughToItsTarget",
                        [](const std::filesystem::path& folder) {
                          std::filesystem::create_directories(folder / "elsewhere");
                          writeTextFileAtomically(folder / "elsewhere" / "real.t", "旧");
                          std::filesystem::create_symlink(folder / "elsewhere" / "real.t",
                                                          folder / "a.t");
                          return folder / "a.t";
                        },
                        true,
                        [](const std::filesystem::path& folder) {
                          // Both halves are needed: the link is still a link, and the new text is
                          // in the file it points to.
                          EXPECT_TRUE(std::filesystem::is_symlink(folder / "a.t"));
                          EXPECT_EQ(readWholeFile(folder / "elsewhere" / "real.t"), "新");
                        }}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tolvane
