/*
 * Checks the parts of the command line that need no history: the version text, the general help
 * and the help of each command. The commands come from the registry, so a newly registered one is
 * covered without a change here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history/history_file.h"
#include "program_version.h"
#include "support/cli_runner.h"

namespace tolvane {
namespace {
using cli::kExitOk;
using testing::CliRun;
using testing::runCli;

TEST(CommandLine, VersionIsTheCaptionsVersion) {
  const CliRun run = runCli({"--version"});
  EXPECT_EQ(run.status, kExitOk);
  EXPECT_EQ(run.out, std::string("3dtolvane-cli (3DTolvane) ") + kProgramVersion + "\n");
  // The caption shows the same four parts.
  EXPECT_EQ(captionText(1).find(std::string("V") + kProgramVersion), 10u);
}

TEST(CommandLine, HelpGoesToStandardOutput) {
  const CliRun run = runCli({"--help"});
  EXPECT_EQ(run.status, kExitOk);
  EXPECT_TRUE(run.err.empty());
  for (const auto& command : cli::CommandRegistry::instance().commands()) {
    EXPECT_NE(run.out.find(command.usage), std::string::npos) << command.name;
  }
}

TEST(CommandLine, EveryCommandHasItsOwnHelp) {
  for (const auto& command : cli::CommandRegistry::instance().commands()) {
    // No folder is needed: help runs nothing.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{command.name, "--help"},
          std::vector<std::string>{"--folder", "/nonexistent", command.name, "x", "--help"}}) {
      const CliRun run = runCli(arguments);
      EXPECT_EQ(run.status, kExitOk) << command.name;
      // The whole output is compared, so nothing may be printed besides the usage line and the
      // summary.
      EXPECT_EQ(run.out, "usage: 3dtolvane-cli [--folder DIR] " + command.usage + "\n" +
                             command.summary + "\n");
    }
  }
}

}  // namespace
}  // namespace tolvane
