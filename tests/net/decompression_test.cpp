/*
 * Checks that DecompFile unpacks an archive holding exactly one file to the path the caller names,
 * and otherwise leaves that path as it was. The parameterized tests build a small archive of each
 * format, unpack it inside a temporary folder and then look at the result code and at what lies on
 * the disk. The last test feeds it input that is no complete archive.
 */
#include "net/decompression.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/archive_maker.h"
#include "support/file_fixtures.h"
#include "support/temp_folder.h"

namespace tolvane {
namespace {

using testing::ArchiveKind;

// Carries no state of its own; the parameter is the archive format, which the tests pass to
// makeArchive.
class DecompFileTest : public ::testing::TestWithParam<ArchiveKind> {};

TEST_P(DecompFileTest, UnpacksTheSingleFileToTheOutputPathOnly) {
  testing::TempFolder folder;
  std::string content = "[更新]\r\n3DTolvane=1.0.0.1\r\n";
  content += std::string(100000, '\x7f');
  // The member's own path tries to leave the folder: it must not matter.
  testing::writeBytes(folder / "in/temp.txt",
                      testing::makeArchive(GetParam(), {{"../../escape/temp.ini", content}}));
  // The output gets a folder apart from the input, so the entries counted at the end can come only
  // from the unpacking.
  std::filesystem::create_directories(folder / "out");
  int lastProgress = -1;
  EXPECT_EQ(DecompFile(folder / "out/temp.ini", folder / "in/temp.txt",
                       [&lastProgress](int percent) {
                         // Starts at -1 above, so a final 100 also proves that the callback was
                         // called.
                         lastProgress = percent;
                         return 0;
                       }),
            decomp_result::kOk);
  EXPECT_EQ(testing::readBytes(folder / "out/temp.ini"), content);
  EXPECT_EQ(lastProgress, 100);
  EXPECT_FALSE(std::filesystem::exists(folder / "escape"));
  // Taken from "out", the member's path would lead two levels up, to this place beside the
  // temporary folder.
  EXPECT_FALSE(std::filesystem::exists(folder.path().parent_path() / "escape"));
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder / "out"))
    ++entries;
  // One entry means that no temporary or partial file stays next to the output.
  EXPECT_EQ(entries, 1u);
}

TEST_P(DecompFileTest, RefusesAnArchiveWithTwoFiles) {
  testing::TempFolder folder;
  testing::writeBytes(folder / "temp.txt",
                      testing::makeArchive(GetParam(), {{"a", "one"}, {"b", "two"}}));
  // Neither member is picked: two files give a result code of their own and no output.
  EXPECT_EQ(DecompFile(folder / "temp.ini", folder / "temp.txt"), decomp_result::kNotOneFile);
  EXPECT_FALSE(std::filesystem::exists(folder / "temp.ini"));
}

INSTANTIATE_TEST_SUITE_P(Formats, DecompFileTest,
                         ::testing::Values(ArchiveKind::Zip, ArchiveKind::SevenZip,
                                           ArchiveKind::TarGz));

TEST(DecompFile, NonArchivesLeaveNoOutputAndKeepAnOldOne) {
  testing::TempFolder folder;
  const std::string zip = testing::makeArchive(ArchiveKind::Zip, {{"x", std::string(5000, 'q')}});
  // An error page saved as a download, an empty file and a zip cut in half, which still starts
  // like a real one.
  for (const std::string& input : {std::string("<html><body>404 Not Found</body></html>"),
                                   std::string(), zip.substr(0, zip.size() / 2)}) {
    testing::writeBytes(folder / "temp.txt", input);
    EXPECT_NE(DecompFile(folder / "temp.ini", folder / "temp.txt"), decomp_result::kOk);
    EXPECT_FALSE(std::filesystem::exists(folder / "temp.ini"));
  }
  EXPECT_EQ(DecompFile(folder / "temp.ini", folder / "missing.txt"), decomp_result::kNotAnArchive);
  testing::writeBytes(folder / "old", "old");
  testing::writeBytes(folder / "temp.txt", "garbage");
  // A failed unpacking must not empty or replace a file that already stands at the output path.
  EXPECT_NE(DecompFile(folder / "old", folder / "temp.txt"), decomp_result::kOk);
  EXPECT_EQ(testing::readBytes(folder / "old"), "old");
}

}  // namespace
}  // namespace tolvane
