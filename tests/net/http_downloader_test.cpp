#include "net/http_downloader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "support/file_fixtures.h"
#include "support/loopback_http_server.h"
#ifdef TOLVANE_TEST_TLS
#include "support/loopback_tls_server.h"
#endif
#include "support/temp_folder.h"

namespace tolvane {
namespace {

using namespace std::chrono_literals;

DownloadLimits shortLimits() {
  DownloadLimits limits;
  // Generous: under a sanitizer on a loaded machine, loading the CA store
  // before the TLS handshake alone can take seconds.
  limits.connectTimeout = 10000ms;
  limits.stallTimeout = 400ms;
  return limits;
}

// One download object with the short limits and its progress recorded, and
// the folder it downloads into.
struct RecordedDownload {
  RecordedDownload() {
    dl.limits = shortLimits();
    dl.onProgress = [this](uint32_t in, uint32_t total) {
      ++progressReports;
      lastBytesIn = in;
      lastTotal = total;
    };
    dl.onEveryReport = [this] { ++ticks; };
  }

  testing::TempFolder folder;
  HttpDownloader dl;
  int progressReports = 0;
  uint32_t lastTotal = 0;
  uint32_t lastBytesIn = 0;
  // How often the object gave its caller the chance to end the transfer.
  int ticks = 0;
};

TEST(HttpDownloader, DownloadsIntoTheFileReportingProgress) {
  testing::LoopbackHttpServer server;
  std::string body(300000, 'x');
  for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>('a' + i % 26);
  server.serve("/big.bin", body);
  RecordedDownload download;

  const auto result =
      download.dl.download(server.base() + "/big.bin", download.folder / "temp.txt");
  ASSERT_TRUE(result.has_value());
  EXPECT_TRUE(*result);
  EXPECT_EQ(testing::readBytes(download.folder / "temp.txt"), body);
  EXPECT_GT(download.progressReports, 0);
  EXPECT_EQ(download.lastTotal, body.size());
  EXPECT_EQ(download.lastBytesIn, body.size());
  EXPECT_GT(download.ticks, 0);
  EXPECT_FALSE(download.dl.busy());
}

TEST(HttpDownloader, WithoutAKnownTotalThereIsNoProgressButTheCallerIsAskedAlong) {
  testing::LoopbackHttpServer server;
  server.serveWithoutLength("/page.html", std::string(200000, 'n'));
  RecordedDownload download;
  EXPECT_EQ(download.dl.download(server.base() + "/page.html", download.folder / "temp.txt"),
            std::optional<bool>(true));
  EXPECT_EQ(download.progressReports, 0);
  EXPECT_GT(download.ticks, 0);
  EXPECT_EQ(testing::readBytes(download.folder / "temp.txt").size(), 200000u);
}

TEST(HttpDownloader, FailuresEndInTimeAndWriteNothing) {
  testing::LoopbackHttpServer server;
  server.stallSilently("/silent.html");
  server.stallMidBody("/half.html", std::string(5000, 'y'));
  const std::string closed =
      "http://127.0.0.1:" + std::to_string(testing::closedLoopbackPort()) + "/a.html";
  const std::string https = "https://127.0.0.1:" + std::to_string(server.port()) + "/a.html";
  // A missing page, a closed port, a malformed address, protocols other
  // than http and https, https to a plain server, a silent site and one that
  // stops mid-body.
  const std::vector<std::string> addresses{
      server.base() + "/missing.html", closed,
      "http://[127.0.0.1/a.html",      "ftp://127.0.0.1/a.html",
      "file:///etc/hostname",          https,
      server.base() + "/silent.html",  server.base() + "/half.html",
  };
  for (const std::string& address : addresses) {
    SCOPED_TRACE(address);
    RecordedDownload download;
    const auto result = download.dl.download(address, download.folder / "temp.txt");
    EXPECT_EQ(result, std::optional<bool>(false));
    EXPECT_TRUE(std::filesystem::is_empty(download.folder.path()));
    EXPECT_FALSE(download.dl.busy());
  }
}

TEST(HttpDownloader, AnUntrustedCertificateIsASecurityProblem) {
#ifndef TOLVANE_TEST_TLS
  GTEST_SKIP() << "the test TLS server needs libssl and BSD sockets, which this build lacks";
#else
  testing::LoopbackTlsServer server;
  RecordedDownload download;
  const auto result = download.dl.download(server.base() + "/a.html", download.folder / "temp.txt");
  EXPECT_EQ(result, std::optional<bool>(false));
  EXPECT_EQ(server.handshakesCompleted(), 0);
  EXPECT_TRUE(std::filesystem::is_empty(download.folder.path()));
#endif
}

TEST(HttpDownloader, SecondStartWhileRunningReturnsEmptyAndKillCancels) {
  testing::LoopbackHttpServer server;
  server.stallMidBody("/slow.bin", std::string(200000, 'z'));
  RecordedDownload download;
  HttpDownloader& dl = download.dl;
  const testing::TempFolder& folder = download.folder;
  dl.limits.stallTimeout = 10s;  // only cancel may end this transfer
  std::optional<std::optional<bool>> secondStart;
  dl.onEveryReport = [&] {
    // What another thread (or the caller's own reaction) may do meanwhile.
    if (!secondStart) {
      secondStart = dl.download(server.base() + "/slow.bin", folder / "other.txt");
      dl.cancel();
    }
  };
  const auto result = dl.download(server.base() + "/slow.bin", folder / "temp.txt");
  ASSERT_TRUE(secondStart.has_value());
  EXPECT_FALSE(secondStart->has_value());
  ASSERT_TRUE(result.has_value());
  EXPECT_FALSE(*result);
  // Ended by the cancel, not by the stall limit.
  EXPECT_EQ(dl.failureReason(), "已取消");
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
  // The object can be used again once the call has returned.
  server.serve("/small.txt", "abc");
  EXPECT_EQ(dl.download(server.base() + "/small.txt", folder / "temp.txt"),
            std::optional<bool>(true));
}

}  // namespace
}  // namespace tolvane
