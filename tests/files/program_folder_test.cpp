// Making the data folders at start: a folder that cannot be made is refused
// with the folder's path and the reason a player can act on.
#include "files/program_folder.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "support/file_fixtures.h"
#include "support/permission_checks.h"
#include "support/temp_folder.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;

TEST(CreateDataFolders, MakesBothFoldersAndAcceptsThemWhenThere) {
  testing::TempFolder temp;
  // The program folder itself doesn't exist yet, so the first run has to make it along with the
  // folders below it. The second run finds everything in place and must succeed just as quietly.
  const ProgramFolder folder(temp.path() / "程序");
  for (int run = 0; run < 2; ++run) {
    const Outcome made = folder.createDataFolders();
    EXPECT_FALSE(made.refused) << made.message;
    EXPECT_TRUE(made.message.empty());
  }
  EXPECT_TRUE(fs::is_directory(folder.slipFolder()));
}

// Each case carries a function instead of a path because the program folder is known only once the
// test has made its temporary folder.
struct BlockedCase {
  const char* name;
  // Puts something in the way below the program folder; gives the folder
  // that cannot be made.
  std::function<fs::path(const ProgramFolder&)> block;
  const char* reason;
};

fs::path fileInPlaceOf(const fs::path& folder) {
  testing::writeBytes(folder, "not a folder");
  return folder;
}

class BlockedDataFolder : public ::testing::TestWithParam<BlockedCase> {};

TEST_P(BlockedDataFolder, IsRefusedNamingTheFolderAndWhy) {
  const BlockedCase& c = GetParam();
  testing::TempFolder temp;
  const ProgramFolder folder(temp.path());
  const fs::path blocked = c.block(folder);
  Outcome made;
  {
    // The obstacle is put in place before this object exists, and the inner block limits its
    // effect to the one call under test.
    testing::PermissionChecksEnforced enforced;
    if (!enforced.active()) GTEST_SKIP() << "permission bits do not apply";
    made = folder.createDataFolders();
  }
  // The read-only case leaves the root at 0555; without the owner's write bit nothing in it could
  // be deleted.
  fs::permissions(temp.path(), fs::perms::owner_all, fs::perm_options::add);

  EXPECT_TRUE(made.refused);
  EXPECT_EQ(made.cue, SoundCue::Error);
  // Searching backwards from position 0 can only match at the start, so this is a prefix test: the
  // message must begin with the folder and reason but may go on after them.
  EXPECT_EQ(made.message.rfind("无法建立数据文件夹 " + blocked.string() + "：" + c.reason, 0), 0u)
      << made.message;
  // What stood in the way is left as it was.
  if (fs::is_regular_file(blocked)) {
    EXPECT_EQ(testing::readBytes(blocked), "not a folder");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BlockedDataFolder,
                         ::testing::Values(BlockedCase{"FileInPlaceOfSlipFolder",
                                                       [](const ProgramFolder& f) {
                                                         // The data folder must be there first, so that the
                                                         // slip folder is the one that can't be made.
                                                         fs::create_directories(f.dataFolder());
                                                         return fileInPlaceOf(f.slipFolder());
                                                       },
                                                       "这个名字已被一个文件占用"},
                                           BlockedCase{"FileInPlaceOfDataFolder",
                                                       [](const ProgramFolder& f) {
                                                         return fileInPlaceOf(f.dataFolder());
                                                       },
                                                       "这个名字已被一个文件占用"},
                                           BlockedCase{"ProgramFolderReadOnly",
                                                       [](const ProgramFolder& f) {
                                                         // Mode 0555 allows listing and entering but not
                                                         // creating entries, so the data folder is the first
                                                         // to fail and the one to be named.
                                                         fs::permissions(f.root(), fs::perms(0555));
                                                         return f.dataFolder();
                                                       },
                                                       "没有访问权限"}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tolvane
