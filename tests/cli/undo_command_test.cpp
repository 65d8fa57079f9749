// The command line's undo and the --yes a doubtful year end needs.
#include <gtest/gtest.h>

#include "files/ini_store.h"
#include "support/cli_runner.h"
#include "support/file_fixtures.h"
#include "support/temp_folder.h"

namespace tolvane::cli {
namespace {

using testing::CliRun;

class UndoCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The data folders must exist before the history file is written into them.
    ProgramFolder(folder.path()).createDataFolders();
    // Each draw takes three digits, so 123456 holds issues 2026001 and 2026002, and the next one
    // to add is 2026003.
    testing::writeBytes(history(), "[h]\r\n2026=123456\r\n");
  }
  std::filesystem::path history() const { return folder / "data/CPdata/3ddata.h"; }
  CliRun run(std::vector<std::string> arguments) {
    return testing::runCliIn(folder.path().string(), std::move(arguments));
  }
  testing::TempFolder folder;
};

TEST_F(UndoCommandTest, UndoSaysWhatItRemovesAndDoesItOnlyWithYes) {
  // No change has been made through a command yet, so there is nothing to undo even with --yes.
  EXPECT_EQ(run({"undo", "--yes"}).err, "3dtolvane-cli: 没有可撤销的开奖数据更改。\n");
  ASSERT_EQ(run({"add", "2026003 789"}).status, kExitOk);

  CliRun result = run({"undo"});
  EXPECT_EQ(result.status, kExitFailure);
  EXPECT_EQ(result.out, "撤销上次开奖数据更改，将删除以下 1 期开奖数据：\n2026003 789\n撤销吗？\n");
  EXPECT_NE(result.err.find("--yes"), std::string::npos);
  // The refused undo only lists what would go: all nine digits, and so the third draw, are still
  // there.
  EXPECT_EQ(readIniValue("h", "2026", history()), "123456789");

  result = run({"undo", "--yes"});
  EXPECT_EQ(result.status, kExitOk) << result.err;
  EXPECT_EQ(result.out, "removed 2026003 789\n已撤销上次开奖数据更改，删除了 1 期开奖数据。\n");
  // The whole file is compared, so the undo must restore it byte for byte and not just drop the
  // draw.
  EXPECT_EQ(testing::readBytes(history()), "[h]\r\n2026=123456\r\n");
  EXPECT_EQ(run({"undo", "--yes"}).status, kExitFailure) << "never more than the last change";
  EXPECT_EQ(run({"undo", "now"}).status, kExitUsage);
}

TEST_F(UndoCommandTest, AYearThatMayEndEarlyIsImportedOnlyWithYes) {
  // Full years hold 351 draws here and 2020 holds 313, at three digits a draw. 2025 stops at 340,
  // so importing draws of 2026 would close it 11 short: issues 2025341 to 2025351 are named as
  // possibly missing.
  std::string text = "[h]\r\n";
  for (int year = 2019; year <= 2024; ++year)
    text += std::to_string(year) + "=" + std::string(3 * (year == 2020 ? 313 : 351), '1') + "\r\n";
  text += "2025=" + std::string(3 * 340, '2') + "\r\n";
  testing::writeBytes(history(), text);
  testing::writeBytes(folder / "draws.csv", "期号,开奖号码\r\n2026001,001\r\n2026002,002\r\n");
  CliRun result = run({"import", (folder / "draws.csv").string()});
  EXPECT_EQ(result.status, kExitFailure);
  EXPECT_NE(result.out.find("可能缺少2025341期至2025351期"), std::string::npos) << result.out;
  EXPECT_NE(result.err.find("年末可能缺期"), std::string::npos) << result.err;
  // Without --yes nothing is written, not even the two well-formed draws.
  EXPECT_EQ(testing::readBytes(history()), text);
  result = run({"import", (folder / "draws.csv").string(), "--yes"});
  EXPECT_EQ(result.status, kExitOk) << result.err;
  EXPECT_EQ(readIniValue("h", "2026", history()), "001002");
}

}  // namespace
}  // namespace tolvane::cli
