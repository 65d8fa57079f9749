#include "updater/updater.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "files/gbk_text.h"
#include "files/ini_store.h"
#include "net/site_settings.h"
#include "platform/lock_handle.h"
#include "platform/utf8_path.h"
#include "support/archive_maker.h"
#include "support/ed25519_signer.h"
#include "support/file_fixtures.h"
#include "support/loopback_http_server.h"
#include "support/temp_folder.h"

#ifndef _WIN32
extern char** environ;
#endif

namespace tolvane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

#ifndef _WIN32
// Whether the condition comes true within a minute, asked every 20 ms: for
// a process that is no child of the test and cannot be waited for.
bool eventually(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}
#endif

// Stand-ins for the window program: each leaves a mark when it runs.
const std::string kOldProgram = "#!/bin/sh\necho old >> \"$(dirname \"$0\")/ran.txt\"\n";
const std::string kNewProgram = "#!/bin/sh\necho new >> \"$(dirname \"$0\")/ran.txt\"\n";

class UpdaterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.createDataFolders());
    writeIniValue(kSettingsSection, settings::kPublisherKey.name, publisher.publicKeyBase64(),
                  program.settingsFile());
    testing::writeBytes(programFile(), kOldProgram);
    fs::permissions(programFile(), fs::perms::owner_all);
  }

  static std::string programName() { return "3DTolvane" + std::string(kExecutableSuffix); }
  fs::path programFile() const {
    return program.root() / ("3DTolvane" + std::string(kExecutableSuffix));
  }
  fs::path newProgram() const { return program.newProgramFile("3DTolvane"); }

  void placeNewProgram(const std::string& bytes, const std::string& signedBytes) {
    testing::writeBytes(newProgram(), bytes);
    testing::writeBytes(signatureFileOf(newProgram()), publisher.sign(signedBytes));
  }

  UpdaterResult update(bool launchSucceeds = true) {
    UpdaterOptions options;
    options.mainProgramRunning = [] { return false; };
    options.launch = [this, launchSucceeds](const fs::path& file) {
      launched.push_back(testing::readBytes(file));
      return launchSucceeds || launched.size() > 1
                 ? Outcome{}
                 : Outcome::refusal(updaterStartFailureText(file));
    };
    return runUpdater(program, options);
  }

  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    // Windows' lock files are its way of locking a folder, not contents.
    for (const auto& entry : fs::directory_iterator(folder.path()))
      if (entry.path().filename() != platform::pathFromUtf8(platform::kLockFileName))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  testing::TempFolder folder;
  ProgramFolder program{folder.path()};
  testing::Ed25519Signer publisher;
  std::vector<std::string> launched;  // the bytes of each program started
};

TEST_F(UpdaterTest, SwapsInTheVerifiedProgramStartsItAndCleansUp) {
  placeNewProgram(kNewProgram, kNewProgram);
  const UpdaterResult result = update();
  EXPECT_EQ(result.ending, UpdaterOutcome::Swapped) << result.outcome.message;
  EXPECT_FALSE(result.outcome.refused);
  EXPECT_EQ(testing::readBytes(programFile()), kNewProgram);
  EXPECT_EQ(launched, std::vector<std::string>{kNewProgram});
  EXPECT_EQ(entries(), (std::vector<std::string>{programName(), "data"}));
  EXPECT_NE(fs::status(programFile()).permissions() & fs::perms::owner_exec, fs::perms::none);
}

TEST_F(UpdaterTest, AProgramThatFailsTheCheckIsDeletedAndTheOldOneRunsOn) {
  // Replaced after the window program checked it.
  placeNewProgram(kNewProgram + "# tampered\n", kNewProgram);
  const UpdaterResult result = update();
  EXPECT_EQ(result.ending, UpdaterOutcome::NotVerified);
  EXPECT_TRUE(result.outcome.refused);
  EXPECT_EQ(testing::readBytes(programFile()), kOldProgram);
  EXPECT_EQ(launched, std::vector<std::string>{kOldProgram});
  EXPECT_EQ(entries(), (std::vector<std::string>{programName(), "data"}));

  // Without the publisher's key nothing can be checked, so nothing is swapped.
  placeNewProgram(kNewProgram, kNewProgram);
  writeIniValue(kSettingsSection, settings::kPublisherKey.name, "", program.settingsFile());
  EXPECT_EQ(update().ending, UpdaterOutcome::NotVerified);
  EXPECT_EQ(testing::readBytes(programFile()), kOldProgram);
}

TEST_F(UpdaterTest, ANewProgramThatWillNotStartGivesWayToTheOldOne) {
  placeNewProgram(kNewProgram, kNewProgram);
  const UpdaterResult result = update(/*launchSucceeds=*/false);
  EXPECT_EQ(result.ending, UpdaterOutcome::StartFailed);
  EXPECT_EQ(testing::readBytes(programFile()), kOldProgram);
  EXPECT_EQ(launched, (std::vector<std::string>{kNewProgram, kOldProgram}));
}

TEST_F(UpdaterTest, ItWaitsForTheProgramToEndAndGivesUpWithoutChangingAnything) {
  placeNewProgram(kNewProgram, kNewProgram);
  UpdaterOptions options;
  int polls = 0;
  options.mainProgramRunning = [&polls] { return ++polls < 3; };
  options.pollInterval = 10ms;
  options.launch = [](const fs::path&) { return Outcome{}; };
  EXPECT_EQ(runUpdater(program, options).ending, UpdaterOutcome::Swapped);
  EXPECT_EQ(polls, 3);

  placeNewProgram(kNewProgram + "#2\n", kNewProgram + "#2\n");
  options.mainProgramRunning = [] { return true; };
  options.waitLimit = 100ms;
  EXPECT_EQ(runUpdater(program, options).ending, UpdaterOutcome::MainProgramStillRunning);
  EXPECT_EQ(testing::readBytes(programFile()), kNewProgram);
  EXPECT_TRUE(fs::exists(newProgram()));
}

// The whole hand-over with the real programs: the command-line tool's
// upgrade fetches the version list, the signed new program and the signed
// updater from a loopback product site, starts Update and ends; Update waits
// for it, swaps the program and starts the new one.
TEST_F(UpdaterTest, EndToEndAgainstALoopbackProductSite) {
#ifdef _WIN32
  GTEST_SKIP() << "the new program of this hand-over is a shell script, which Windows cannot start";
#else
  testing::LoopbackHttpServer server;
  writeIniValue(kSettingsSection, settings::kProductSite.name, server.base(),
                program.settingsFile());
  const auto updaterBytes = testing::readBytes(fs::path(TOLVANE_PROGRAM_DIR) / "Update");
  ASSERT_FALSE(updaterBytes.empty());
  using testing::ArchiveKind;
  server.serve("/soft/gx.rar",
               testing::makeArchive(ArchiveKind::Zip,
                                    {{"temp.ini", utf8ToGbk("[更新]\r\n3DTolvane=9.0.0.0\r\n")}}));
  server.serve("/soft/3DTolvane.rar",
               testing::makeArchive(ArchiveKind::SevenZip, {{"3DTolvane", kNewProgram}}));
  server.serve("/soft/3DTolvane.rar.sig", publisher.sign(kNewProgram));
  server.serve("/soft/Update.rar",
               testing::makeArchive(ArchiveKind::TarGz, {{"Update", updaterBytes}}));
  server.serve("/soft/Update.rar.sig", publisher.sign(updaterBytes));

  const std::string cli = (fs::path(TOLVANE_PROGRAM_DIR) / "3dtolvane-cli").string();
  const std::string root = program.root().string();
  std::vector<char*> arguments{const_cast<char*>(cli.c_str()), const_cast<char*>("--folder"),
                               const_cast<char*>(root.c_str()), const_cast<char*>("upgrade"),
                               nullptr};
  pid_t child = 0;
  ASSERT_EQ(::posix_spawn(&child, cli.c_str(), nullptr, nullptr, arguments.data(), environ), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  // Update outlives the command-line tool and is no child of this test: its
  // last step, removing its own signature, and the new program's mark show
  // that it is done.
  const fs::path updaterSignature = signatureFileOf(program.updaterFile());
  EXPECT_TRUE(eventually([&] {
    return !fs::exists(updaterSignature) && !testing::readBytes(program.root() / "ran.txt").empty();
  }));
  EXPECT_EQ(testing::readBytes(program.root() / "ran.txt"), "new\n");
  EXPECT_EQ(testing::readBytes(programFile()), kNewProgram);
  // Update stays for the next upgrade; the unpacked program and the
  // signatures are gone once it is done.
  EXPECT_EQ(entries(), (std::vector<std::string>{programName(), "Update", "data", "ran.txt"}));
  EXPECT_EQ(testing::readBytes(program.updaterFile()), updaterBytes);
#endif
}

}  // namespace
}  // namespace tolvane
