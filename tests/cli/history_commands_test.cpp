/*
 * Runs the history and regroup commands against temporary folders and checks exit status and text,
 * along with the answers to bad arguments and to a folder that is not there.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/command_registry.h"
#include "files/ini_store.h"
#include "support/cli_runner.h"
#include "support/file_fixtures.h"
#include "support/temp_folder.h"

namespace tolvane::cli {
namespace {

using testing::CliRun;
using testing::runCli;

TEST(HistoryCommand, PrintsCountAndLatestDraw) {
  testing::TempFolder folder;
  testing::writeBytes(folder / "data/CPdata/3ddata.h", "[h]\r\n2026=123045998\r\n");
  const CliRun run = runCli({"--folder", folder.path().string(), "history"});
  EXPECT_EQ(run.status, kExitOk);
  // Nine digits make three draws, so the latest issue is 2026003 and its number the last three
  // digits, 998.
  EXPECT_EQ(run.out, "3 draws; latest issue 2026003, number 998\n");
}

TEST(HistoryCommand, EmptyAndMissingHistory) {
  testing::TempFolder folder;
  CliRun run = runCli({"--folder", folder.path().string(), "history"});
  EXPECT_EQ(run.status, kExitFailure);
  EXPECT_NE(run.err.find("missing"), std::string::npos);
  // A file of no bytes is a valid history without draws and succeeds, whereas the missing file
  // above is a failure.
  testing::writeBytes(folder / "data/CPdata/3ddata.h", "");
  run = runCli({"--folder", folder.path().string(), "history"});
  EXPECT_EQ(run.status, kExitOk);
  EXPECT_NE(run.out.find("empty"), std::string::npos);
}

TEST(CommandLine, BadArgumentsGiveUsageAndStatus2) {
  // In turn: no command, an unknown one, an option lacking its value, an unknown option, one
  // argument too many.
  for (const auto& arguments : std::vector<std::vector<std::string>>{
           {}, {"nonsense"}, {"--folder"}, {"--bogus", "history"}, {"history", "extra"}}) {
    const CliRun run = runCli(arguments);
    EXPECT_EQ(run.status, kExitUsage);
    EXPECT_NE(run.err.find("usage"), std::string::npos);
  }
}

TEST(CommandLine, MissingFolderFails) {
  const CliRun run = runCli({"--folder", "/nonexistent/tolvane", "history"});
  EXPECT_EQ(run.status, kExitFailure);
  EXPECT_NE(run.err.find("does not exist"), std::string::npos);
}

TEST(RegroupCommand, WritesTheKeys) {
  testing::TempFolder folder;
  const CliRun run = runCli({"--folder", folder.path().string(), "regroup"});
  EXPECT_EQ(run.status, kExitOk);
  // The folder starts empty, so regroup has to make the data folders and sz.ini itself.
  EXPECT_EQ(readIniValue("s", "随10", folder / "data/3d/sz.ini").size(), 32u);
}

}  // namespace
}  // namespace tolvane::cli
