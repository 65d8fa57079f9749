#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "files/gbk_text.h"
#include "files/ini_store.h"
#include "net/online_upgrade.h"
#include "support/archive_maker.h"
#include "support/loopback_http_server.h"
#include "support/temp_folder.h"

namespace tolvane {
namespace {
using namespace std::chrono_literals;

// An installed copy belongs to the package manager: a newer version is
// reported, but no program file is fetched, written or started.
TEST(InstalledCopyUpgrade, ReportsTheNewerVersionAndReplacesNothing) {
  testing::LoopbackHttpServer server;
  testing::TempFolder folder;
  const ProgramFolder program(folder.path());
  ASSERT_TRUE(program.createDataFolders());
  writeIniValue("s", "rjwz", server.base(), program.settingsFile());
  server.serve("/soft/gx.rar",
               testing::makeArchive(testing::ArchiveKind::Zip,
                                    {{"temp.ini", utf8ToGbk("[更新]\r\n3DTolvane=1.0.0.1\r\n")}}));
  UpgradeOptions options;
  options.currentVersion = "1.0.0.0";
  options.installedCopy = true;
  options.hooks.limits.connectTimeout = 2000ms;
  bool launched = false;
  // Answers with success, so a program started by mistake shows up in launched and not as a launch
  // failure.
  options.launch = [&launched](const std::filesystem::path&) {
    launched = true;
    return Outcome{};
  };

  const UpgradeResult result = runOnlineUpgrade(program, Settings::read(program), options);
  EXPECT_EQ(result.ending, UpgradeResult::Ending::Refused);
  EXPECT_EQ(result.newestVersion, "1.0.0.1");
  EXPECT_NE(result.outcome.message.find("软件包管理器"), std::string::npos)
      << result.outcome.message;
  // The version list is the one request expected, so neither a program archive nor a .sig file was
  // asked for.
  EXPECT_EQ(server.requests(), std::vector<std::string>{"/soft/gx.rar"});
  EXPECT_FALSE(launched);
  EXPECT_FALSE(std::filesystem::exists(program.newProgramFile(kWindowExecutableName)));
  EXPECT_FALSE(std::filesystem::exists(program.updaterFile()));
}

}  // namespace
}  // namespace tolvane
