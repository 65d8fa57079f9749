/*
 * Runs the stats and item commands on a temporary program folder and checks exit status, output
 * rows and messages. The fixture writes a generated history first, and every command then reads
 * that folder. Rows go to standard output, while the report and the errors go to standard error.
 * The omission count comes from --t, or without it from key t3 of section s in data/3d/sz.ini, so
 * some tests write that key before they run a command.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/command_registry.h"
#include "files/gbk_text.h"
#include "files/ini_store.h"
#include "support/cli_runner.h"
#include "support/draw_generator.h"
#include "support/file_fixtures.h"
#include "support/temp_folder.h"

namespace tolvane::cli {
namespace {

using testing::CliRun;

// Counts LF characters, so a last line without its line end would not be counted.
size_t lineCount(const std::string& text) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

class StatsCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder / "data/3d");
    // The 300 generated draws end at issue 2000300, the closing issue the stats report is checked
    // for.
    testing::writeBytes(folder / "data/CPdata/3ddata.h",
                        testing::historyFileText(testing::generateHistory(5, 300)));
  }
  CliRun run(std::vector<std::string> arguments) {
    return testing::runCliIn(folder.path().string(), std::move(arguments));
  }
  testing::TempFolder folder;
};

TEST_F(StatsCommandTest, StatsPrintsRowsAndWritesTheFile) {
  const CliRun result = run({"stats", "--t", "2"});
  ASSERT_EQ(result.status, kExitOk) << result.err;
  const size_t rows = lineCount(result.out);
  EXPECT_GT(rows, 1700u);
  // rfind from position 0 can match only at the start, so 0 means the output begins with this
  // text.
  EXPECT_EQ(result.out.rfind("|●豹子|", 0), 0u);
  EXPECT_NE(result.err.find("★统计截止期号：2000300"), std::string::npos);
  EXPECT_NE(result.err.find("共" + std::to_string(rows) + "条"), std::string::npos);
  EXPECT_NE(result.err.find("■统计用时："), std::string::npos);
  const std::string file = testing::readBytes(folder / "data/3d/all");
  EXPECT_EQ(static_cast<size_t>(std::count(file.begin(), file.end(), '\n')), rows);
  // Standard output carries the same lines, in UTF-8 and ended by LF.
  std::string lines = gbkToUtf8(file);
  // The file ends its lines with CR LF. Without dropping the CRs the two texts could not be equal.
  std::erase(lines, '\r');
  EXPECT_EQ(result.out, lines);
}

TEST_F(StatsCommandTest, OmissionCountFromOptionOrSettings) {
  CliRun result = run({"stats", "--t", "0"});
  EXPECT_EQ(result.status, kExitFailure);
  EXPECT_NE(result.err.find("您在参数设置区设置欲出指数分析0次遗漏，至少需要1次！"),
            std::string::npos);
  EXPECT_TRUE(result.out.empty());
  ASSERT_TRUE(writeIniValue("s", "t3", "abc", folder / "data/3d/sz.ini"));
  EXPECT_EQ(run({"stats"}).status, kExitFailure);  // the saved box text reads as 0
  ASSERT_TRUE(writeIniValue("s", "t3", "3", folder / "data/3d/sz.ini"));
  // With 3 saved and no --t given, the output must equal that of an explicit --t 3.
  EXPECT_EQ(run({"item", "●豹子"}).out, run({"item", "●豹子", "--t", "3"}).out);
  EXPECT_EQ(run({"stats", "--t"}).status, kExitUsage);
  EXPECT_EQ(run({"stats", "extra"}).status, kExitUsage);
}

// A count too large for the box is named as such, not taken for 0.
TEST_F(StatsCommandTest, HugeOmissionCountIsNamedTooLarge) {
  // Twenty nines exceed even an unsigned 64-bit integer, whose largest value is about 1.8e19.
  ASSERT_TRUE(writeIniValue("s", "t3", "99999999999999999999", folder / "data/3d/sz.ini"));
  for (const auto& command : std::vector<std::vector<std::string>>{
           {"stats"}, {"item", "●豹子"}, {"stats", "--t", "-99999999999"}}) {
    const CliRun result = run(command);
    EXPECT_EQ(result.status, kExitFailure);
    EXPECT_NE(result.err.find("设置“t3”（欲出指数统计遗漏次数）的值"), std::string::npos)
        << result.err;
    // Only the command with --t has three words, and its value is negative, so it alone expects
    // "too small".
    EXPECT_NE(result.err.find(command.size() == 3 ? "太小" : "太大"), std::string::npos)
        << result.err;
    EXPECT_EQ(result.err.find("0次遗漏"), std::string::npos) << result.err;
    EXPECT_TRUE(result.out.empty());
  }
}

TEST_F(StatsCommandTest, ItemPrintsEveryPattern) {
  CliRun result = run({"item", "●复式3码", "--t", "1"});
  ASSERT_EQ(result.status, kExitOk) << result.err;
  // Three different digits out of ten, in any order, give 10 * 9 * 8 / 6 = 120 patterns, the first
  // being 012.
  EXPECT_EQ(lineCount(result.out), 120u);
  EXPECT_EQ(result.out.rfind("|●复式3码|012|", 0), 0u);
  EXPECT_NE(result.err.find("▲当前显示项目：●复式3码 共120条"), std::string::npos);
  result = run({"item", "●不存在"});
  EXPECT_EQ(result.status, kExitFailure);
  EXPECT_NE(result.err.find("unknown item"), std::string::npos);
  EXPECT_EQ(run({"item"}).status, kExitUsage);
  EXPECT_EQ(run({"item", "●豹子", "--t", "0"}).status, kExitFailure);
}

}  // namespace
}  // namespace tolvane::cli
