/*
 * Drives the online upgrade end to end against a loopback site, with the program folder in a
 * temporary directory and the launch replaced by a recorder. The fixture writes the site address
 * and the publisher's key to the settings file; tests then publish a version list and signed
 * archives, call upgrade() and check the ending, the message, the requests and the files left
 * behind. The settings are read anew in every upgrade() call, so a test can change them between
 * runs. The last test calls startProgramFile directly, without the fixture.
 */
#include "net/online_upgrade.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>

#include "files/folder_lock.h"
#include "files/gbk_text.h"
#include "files/ini_store.h"
#include "platform/lock_handle.h"
#include "platform/utf8_path.h"
#include "support/archive_maker.h"
#include "support/ed25519_signer.h"
#include "support/file_fixtures.h"
#include "support/loopback_http_server.h"
#include "support/temp_folder.h"

namespace tolvane {
namespace {

using namespace std::chrono_literals;
using Ending = UpgradeResult::Ending;
using testing::ArchiveKind;

// The literal is split after \x7f because a hex escape swallows all hex digits that follow it, and
// the E of ELF is one. Program and updater differ in text and length, so a mix-up shows when the
// bytes are compared.
const std::string kProgramBytes = std::string(
                                      "\x7f"
                                      "ELF new 3DTolvane ") +
                                  std::string(20000, 'p');
const std::string kUpdaterBytes = std::string(
                                      "\x7f"
                                      "ELF updater ") +
                                  std::string(9000, 'u');

class OnlineUpgradeTest : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test body from running. rjwz holds the site address and
  // gxkey the public key that signatures are checked against.
  void SetUp() override {
    ASSERT_TRUE(program.createDataFolders());
    writeIniValue("s", "rjwz", server.base(), program.settingsFile());
    writeIniValue("s", "gxkey", publisher.publicKeyBase64(), program.settingsFile());
  }

  // Only the 3DTolvane entry follows the argument; the Update entry stays at 1.0.0.0. The list is
  // GBK text in a zip although the path ends in .rar, so the extension says nothing about the
  // format.
  void serveVersionList(const std::string& version) {
    server.serve("/soft/gx.rar",
                 testing::makeArchive(
                     ArchiveKind::Zip,
                     {{"temp.ini",
                       utf8ToGbk("[更新]\r\nUpdate=1.0.0.0\r\n3DTolvane=" + version + "\r\n")}}));
  }

  // The signature is made over the unpacked content, not over the archive, so it does not depend
  // on the archive kind. It is served beside the archive as path + ".sig".
  void serveSigned(const std::string& path, const std::string& content, ArchiveKind kind,
                   const testing::Ed25519Signer& signer) {
    server.serve(path, testing::makeArchive(kind, {{"member.bin", content}}));
    server.serve(path + ".sig", signer.sign(content));
  }

  void serveGenuineRelease() {
    serveVersionList("1.0.0.1");
    serveSigned("/soft/3DTolvane.rar", kProgramBytes, ArchiveKind::SevenZip, publisher);
    serveSigned("/soft/Update.rar", kUpdaterBytes, ArchiveKind::TarGz, publisher);
  }

  // Acts as a program at version 1.0.0.0. The launch hook notes the file before it answers, so
  // launched also holds attempts that are refused because launchSucceeds is false.
  UpgradeResult upgrade() {
    UpgradeOptions options;
    options.currentVersion = "1.0.0.0";
    options.hooks.limits.connectTimeout = 2000ms;
    options.hooks.limits.stallTimeout = 300ms;
    options.launch = [this](const std::filesystem::path& file) {
      launched.push_back(file);
      return launchSucceeds ? Outcome{} : Outcome::refusal("无法启动 " + file.string());
    };
    return runOnlineUpgrade(program, Settings::read(program), options);
  }

  // Relative names in a set compare equal whatever order the directory iterator gives. Only names
  // are compared, so a file whose content changed does not show.
  std::set<std::string> folderEntries() const {
    std::set<std::string> names;
    // Windows' lock files are its way of locking a folder, not contents.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path()))
      if (entry.path().filename() != platform::pathFromUtf8(platform::kLockFileName))
        names.insert(entry.path().lexically_relative(folder.path()).generic_string());
    return names;
  }

  // Matches the whole path, so a request for "/soft/Update.rar.sig" does not count as one for
  // "/soft/Update.rar".
  bool requested(const std::string& path) const {
    for (const auto& r : server.requests())
      if (r == path) return true;
    return false;
  }

  testing::LoopbackHttpServer server;
  testing::TempFolder folder;
  // Takes its path from folder and so must stay declared after it, since members are initialised
  // in declaration order.
  ProgramFolder program{folder.path()};
  testing::Ed25519Signer publisher;
  std::vector<std::filesystem::path> launched;
  bool launchSucceeds = true;
};

TEST_F(OnlineUpgradeTest, SameVersionIsTheNewestAndChangesNothing) {
  serveVersionList("1.0.0.0");
  const auto before = folderEntries();
  const UpgradeResult result = upgrade();
  EXPECT_EQ(result.ending, Ending::UpToDate);
  EXPECT_FALSE(result.outcome.refused);
  EXPECT_EQ(result.outcome.message, "经查，1.0.0.0是最新版本，无需更新！");
  EXPECT_EQ(result.outcome.cue, SoundCue::Ok);
  EXPECT_EQ(folderEntries(), before);
  EXPECT_EQ(server.requests(), std::vector<std::string>{"/soft/gx.rar"});
  EXPECT_TRUE(launched.empty());
}

TEST_F(OnlineUpgradeTest, NoUsableVersionListGivesTheNetworkMessageAndLeavesNothing) {
  // One snapshot serves all four rounds. The last round rewrites the settings file, but that
  // changes its content and not the set of names.
  const auto before = folderEntries();
  const std::string closed = "http://127.0.0.1:" + std::to_string(testing::closedLoopbackPort());
  // Missing list; a list without our key; not an archive; the site is down.
  for (int variant = 0; variant < 4; ++variant) {
    SCOPED_TRACE(variant);
    if (variant == 1)
      server.serve("/soft/gx.rar", testing::makeArchive(ArchiveKind::Zip,
                                                        {{"temp.ini", "[更新]\r\nOther=2.0\r\n"}}));
    if (variant == 2) server.serve("/soft/gx.rar", "<html>moved</html>");
    if (variant == 3) writeIniValue("s", "rjwz", closed, program.settingsFile());
    const UpgradeResult result = upgrade();
    EXPECT_EQ(result.ending, Ending::NoVersionList);
    EXPECT_TRUE(result.outcome.refused);
    EXPECT_EQ(result.outcome.message, kNoNetworkDataText);
    EXPECT_EQ(result.outcome.cue, SoundCue::Error);
    EXPECT_EQ(folderEntries(), before);
  }
  EXPECT_TRUE(launched.empty());
}

TEST_F(OnlineUpgradeTest, ALeftOverVersionListIsNotReadAsTheNewOne) {
  // The server offers nothing here, so this old list is the only one about. It names the current
  // version: reading it would end in UpToDate instead of NoVersionList.
  testing::writeBytes(program.versionListFile(), utf8ToGbk("[更新]\r\n3DTolvane=1.0.0.0\r\n"));
  const UpgradeResult result = upgrade();
  EXPECT_EQ(result.ending, Ending::NoVersionList);
  EXPECT_FALSE(std::filesystem::exists(program.versionListFile()));
}

TEST_F(OnlineUpgradeTest, NewerVersionInstallsVerifiedFilesAndStartsTheUpdater) {
  serveGenuineRelease();
  const UpgradeResult result = upgrade();
  ASSERT_EQ(result.ending, Ending::Started) << result.outcome.message;
  EXPECT_EQ(result.outcome.cue, SoundCue::Notice);
  EXPECT_FALSE(result.outcome.refused);
  EXPECT_EQ(result.newestVersion, "1.0.0.1");
  // Exactly one start is expected, that of the updater; the new program is only put in place.
  EXPECT_EQ(launched,
            std::vector<std::filesystem::path>{ProgramFolder(folder.path()).updaterFile()});
  EXPECT_EQ(testing::readBytes(ProgramFolder(folder.path()).newProgramFile("3DTolvane")),
            kProgramBytes);
  EXPECT_EQ(testing::readBytes(ProgramFolder(folder.path()).updaterFile()), kUpdaterBytes);
  const auto perms =
      std::filesystem::status(ProgramFolder(folder.path()).updaterFile()).permissions();
  // Without the owner's execute bit the updater could not be started on a system that uses such
  // bits.
  EXPECT_NE(perms & std::filesystem::perms::owner_exec, std::filesystem::perms::none);
  EXPECT_FALSE(std::filesystem::exists(program.downloadFile()));
  EXPECT_FALSE(std::filesystem::exists(program.versionListFile()));
}

TEST_F(OnlineUpgradeTest, AnExistingUpdaterIsStartedWithoutFetchingIt) {
  serveGenuineRelease();
  // Differs from kUpdaterBytes, so finding it unchanged afterwards shows that nothing was
  // installed over it.
  testing::writeBytes(ProgramFolder(folder.path()).updaterFile(), "installed updater");
  const UpgradeResult result = upgrade();
  ASSERT_EQ(result.ending, Ending::Started) << result.outcome.message;
  EXPECT_FALSE(requested("/soft/Update.rar"));
  EXPECT_TRUE(requested("/soft/3DTolvane.rar"));
  EXPECT_EQ(testing::readBytes(ProgramFolder(folder.path()).updaterFile()), "installed updater");
  EXPECT_EQ(launched,
            std::vector<std::filesystem::path>{ProgramFolder(folder.path()).updaterFile()});
}

TEST_F(OnlineUpgradeTest, AFileThatFailsItsSignatureIsDeletedAndNothingStarts) {
  testing::Ed25519Signer stranger;
  // In order: the program signed with another key, the updater without its .sig file, the program
  // changed after signing, and a signature that has the proper 64 bytes but does not verify.
  enum class Fault { StrangerSignedProgram, UnsignedUpdater, TamperedProgram, SignatureIsGarbage };
  for (const Fault fault : {Fault::StrangerSignedProgram, Fault::UnsignedUpdater,
                            Fault::TamperedProgram, Fault::SignatureIsGarbage}) {
    SCOPED_TRACE(static_cast<int>(fault));
    // Publishes the good release again, so that the fault of the round before does not carry over
    // into this one.
    serveGenuineRelease();
    // The file that must be absent after the round: the new program, unless the fault lies with
    // the updater.
    std::string failing = "3DTolvanebak";
    if (fault == Fault::StrangerSignedProgram)
      serveSigned("/soft/3DTolvane.rar", kProgramBytes, ArchiveKind::Zip, stranger);
    if (fault == Fault::UnsignedUpdater) {
      server.remove("/soft/Update.rar.sig");
      failing = "Update";
    }
    // The .sig file from serveGenuineRelease stays in place and still belongs to kProgramBytes
    // without the "!".
    if (fault == Fault::TamperedProgram)
      server.serve("/soft/3DTolvane.rar",
                   testing::makeArchive(ArchiveKind::Zip, {{"x", kProgramBytes + "!"}}));
    if (fault == Fault::SignatureIsGarbage)
      server.serve("/soft/3DTolvane.rar.sig", std::string(64, '\0'));
    const UpgradeResult result = upgrade();
    EXPECT_EQ(result.ending, Ending::NotVerified);
    EXPECT_EQ(result.outcome.cue, SoundCue::Error);
    EXPECT_NE(result.outcome.message.find("签名"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder / failing));
    EXPECT_FALSE(std::filesystem::exists(program.downloadFile()));
    EXPECT_TRUE(launched.empty());
    // An Update left behind would count as an existing updater, and a later round would then not
    // fetch it and miss its fault. Removing a file that is not there is no error.
    std::filesystem::remove(ProgramFolder(folder.path()).updaterFile());
    std::filesystem::remove(ProgramFolder(folder.path()).newProgramFile("3DTolvane"));
  }
}

TEST_F(OnlineUpgradeTest, WithoutAPublisherKeyNothingIsFetchedOrInstalled) {
  serveGenuineRelease();
  // The second key is 12 Base64 characters, at most 9 bytes, while an Ed25519 public key has 32.
  for (const std::string key : {"", "bm90IGEga2V5"}) {
    SCOPED_TRACE(key);
    writeIniValue("s", "gxkey", key, program.settingsFile());
    const auto before = folderEntries();
    const UpgradeResult result = upgrade();
    EXPECT_EQ(result.ending, Ending::NotVerified);
    EXPECT_NE(result.outcome.message.find("gxkey"), std::string::npos);
    EXPECT_NE(result.outcome.message.find("无法验证"), std::string::npos);
    EXPECT_EQ(folderEntries(), before);
  }
  EXPECT_FALSE(requested("/soft/3DTolvane.rar"));
  EXPECT_TRUE(launched.empty());
}

TEST_F(OnlineUpgradeTest, RefusalsAndAFailedStart) {
  {
    // Holds the folder's lock to the end of this block. Nothing is published yet, so getting
    // kBusyText and not the network message shows that the lock is tried before the list is
    // fetched.
    const auto held = FolderLock::tryLock(program);
    EXPECT_EQ(upgrade().outcome.message, kBusyText);
  }
  serveGenuineRelease();
  launchSucceeds = false;
  const UpgradeResult failedStart = upgrade();
  EXPECT_EQ(failedStart.ending, Ending::LaunchFailed);
  EXPECT_EQ(failedStart.outcome.cue, SoundCue::Error);
  // The launch's own refusal is what the front ends show.
  EXPECT_EQ(failedStart.outcome.message, "无法启动 " + program.updaterFile().string());
  writeIniValue("s", "rjwz", "", program.settingsFile());
  const UpgradeResult missing = upgrade();
  EXPECT_EQ(missing.ending, Ending::Refused);
  // The text has to name the key, so that the user can find the setting to fill in.
  EXPECT_NE(missing.outcome.message.find("rjwz"), std::string::npos);
}

// A program that cannot be started is refused with the text the window and
// the command line show as it is.
TEST(StartProgramFile, RefusesAProgramThatCannotRunNamingIt) {
  testing::TempFolder folder;
  const std::filesystem::path missing = folder.path() / "Update";
  const std::filesystem::path notExecutable = folder.path() / "plain";
  testing::writeBytes(notExecutable, "#!/bin/sh\n");
  // 0644 lets the owner read and write and others read, with no execute bit, so this file exists
  // yet cannot be run.
  std::filesystem::permissions(notExecutable, std::filesystem::perms(0644));
  for (const std::filesystem::path& program : {missing, notExecutable}) {
    const Outcome started = startProgramFile(program);
    EXPECT_TRUE(started.refused) << program;
    EXPECT_EQ(started.cue, SoundCue::Error);
    EXPECT_EQ(started.message, "无法启动升级程序 " + program.string() + "。");
  }
}

}  // namespace
}  // namespace tolvane
