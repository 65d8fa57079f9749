// A download into temp.txt: a failed or cancelled one is refused naming the
// address and leaves no temp.txt, not even an older one.
#include "net/web_download.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>

#include "support/file_fixtures.h"
#include "support/loopback_http_server.h"
#include "support/temp_folder.h"

namespace tolvane {
namespace {

using namespace std::chrono_literals;

struct FailedDownloadCase {
  const char* name;
  // Called inside the test with its own server, so a case can set up pages there before it returns
  // the address.
  std::function<std::string(testing::LoopbackHttpServer&)> address;
  // Whether the user cancels: before the download, or (when false but
  // cancelLater is true) once the transfer runs.
  bool cancelAtOnce;
  bool cancelLater;
  // Builds the full message expected for the address that the case returned.
  std::function<std::string(const std::string&)> text;
};

class FailedDownload : public ::testing::TestWithParam<FailedDownloadCase> {};

TEST_P(FailedDownload, IsRefusedNamingTheAddressAndLeavesNoFile) {
  const FailedDownloadCase& c = GetParam();
  testing::LoopbackHttpServer server;
  testing::TempFolder temp;
  const ProgramFolder folder(temp.path());
  testing::writeBytes(folder.downloadFile(), "an earlier page");
  const std::string address = c.address(server);
  std::atomic<int> asked{0};
  DownloadHooks hooks;
  hooks.limits.connectTimeout = 2000ms;
  hooks.limits.stallTimeout = 60s;  // a silent site is left only by the cancel
  // With cancelLater the first question raises asked to 1 and gets false, and the second raises it
  // to 2 and gets true, so the download is under way before it is cancelled. With both flags false
  // the answer stays false and the download has to fail by itself.
  hooks.control.cancelled = [&] { return c.cancelAtOnce || (c.cancelLater && ++asked > 1); };

  const Outcome downloaded = downloadWebFile(folder, address, hooks);

  EXPECT_TRUE(downloaded.refused);
  EXPECT_EQ(downloaded.cue, SoundCue::Error);
  EXPECT_EQ(downloaded.message, c.text(address));
  EXPECT_FALSE(std::filesystem::exists(folder.downloadFile()));
}

// The first two cases fail by themselves, the last two through the cancel, and the expected text
// differs accordingly. The names become part of the test names, so they must be unique and contain
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedDownload,
    ::testing::Values(
        FailedDownloadCase{"NothingListens",
                           [](auto&) { return std::string("http://127.0.0.1:1/gx.rar"); }, false,
                           false, downloadFailureText},
        FailedDownloadCase{"PageNotFound", [](auto& s) { return s.base() + "/missing.htm"; }, false,
                           false, downloadFailureText},
        FailedDownloadCase{"CancelledBeforeItStarts",
                           [](auto& s) {
                             // The page is really there, so only the cancel can make this download
                             // fail.
                             s.serve("/page.htm", "a page");
                             return s.base() + "/page.htm";
                           },
                           true, false, downloadCancelledText},
        FailedDownloadCase{"CancelledWhileTheSiteIsSilent",
                           [](auto& s) {
                             s.stallSilently("/silent.htm");
                             return s.base() + "/silent.htm";
                           },
                           false, true, downloadCancelledText}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(WebDownload, AWholePageReplacesTemp) {
  testing::LoopbackHttpServer server;
  server.serve("/page.htm", "the page");
  testing::TempFolder temp;
  const ProgramFolder folder(temp.path());
  // The old text has 15 bytes and the new one 8, so remains of the old file would show in the
  // comparison below.
  testing::writeBytes(folder.downloadFile(), "an earlier page");

  const Outcome downloaded = downloadWebFile(folder, server.base() + "/page.htm", {});

  EXPECT_FALSE(downloaded.refused) << downloaded.message;
  EXPECT_EQ(testing::readBytes(folder.downloadFile()), "the page");
}

}  // namespace
}  // namespace tolvane
