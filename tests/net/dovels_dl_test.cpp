/*
 * Runs DovelsDL against servers on the loopback address and checks its result, its events and the
 * file it leaves. RecordedDownload ties together a temporary folder, a download object with short
 * time limits and an EventLog that turns the callbacks into a string such as "SPD".
 * StartTheStinkinDownLoad blocks until the transfer ends and calls the callbacks and processEvents
 * meanwhile, so a test can read the log as soon as it returns. Its result has three states: true
 * for success, false for failure, and empty if the object was already busy.
 */
#include "net/dovels_dl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "support/file_fixtures.h"
#include "support/loopback_http_server.h"
#include "support/loopback_tls_server.h"
#include "support/temp_folder.h"

namespace tolvane {
namespace {

using namespace std::chrono_literals;

DownloadLimits shortLimits() {
  DownloadLimits limits;
  // Generous: under a sanitizer on a loaded machine, loading the CA store
  // before the TLS handshake alone can take seconds.
  limits.connectTimeout = 10000ms;
  // Short, because the tests with a stalled server have to wait this limit out.
  limits.stallTimeout = 400ms;
  return limits;
}

// Records the events of one object as a string, one letter each.
struct EventLog {
  // S is start, P progress, D done, X cancelled and C crash.
  std::string order;
  uint32_t crashCode = 0;
  std::string crashText;
  bool crashCancelled = false;
  uint32_t lastTotal = 0;
  uint32_t lastBytesIn = 0;

  // The callbacks keep a pointer to this log, so it must stay at its address for as long as the
  // object may call them.
  void attach(DovelsDL& dl) {
    dl.DovelDLStart = [this] { order += 'S'; };
    dl.DovelDLDone = [this] { order += 'D'; };
    dl.DovelDLCancelled = [this] { order += 'X'; };
    dl.DovelDLCrash = [this](uint32_t code, const std::string& text, bool cancelled) {
      order += 'C';
      crashCode = code;
      crashText = text;
      crashCancelled = cancelled;
    };
    dl.DovelDLProg = [this](uint32_t in, uint32_t total) {
      // A run of progress events adds a single P. Their number depends on how the data arrives, so
      // without this the expected string could not be fixed.
      if (order.empty() || order.back() != 'P') order += 'P';
      lastBytesIn = in;
      lastTotal = total;
    };
  }
};

// One download object with the short limits and its events recorded, and
// the folder it downloads into.
struct RecordedDownload {
  // The callbacks point into this very object; a copy's callbacks would still write to the log of
  // the original.
  RecordedDownload() {
    dl.limits = shortLimits();
    log.attach(dl);
  }
  // Counts how often the object lets the window process its events.
  void countEventPumps() {
    dl.processEvents = [this] { ++pumped; };
  }

  testing::TempFolder folder;
  DovelsDL dl;
  EventLog log;
  int pumped = 0;
};

TEST(DovelsDL, DownloadsIntoTheFileWithEventsInOrder) {
  testing::LoopbackHttpServer server;
  std::string body(300000, 'x');
  // A repeating alphabet and not one letter, so that pieces written in the wrong order or at the
  // wrong place are noticed.
  for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>('a' + i % 26);
  server.serve("/big.bin", body);
  RecordedDownload download;
  download.countEventPumps();

  const auto result =
      download.dl.StartTheStinkinDownLoad(server.base() + "/big.bin", download.folder / "temp.txt");
  // Stops here if the start was refused, since the next line reads the value.
  ASSERT_TRUE(result.has_value());
  EXPECT_TRUE(*result);
  EXPECT_EQ(testing::readBytes(download.folder / "temp.txt"), body);
  EXPECT_EQ(download.log.order, "SPD");
  EXPECT_EQ(download.log.lastTotal, body.size());
  EXPECT_EQ(download.log.lastBytesIn, body.size());
  EXPECT_GT(download.pumped, 0);
  EXPECT_FALSE(download.dl.busy());
  EXPECT_EQ(download.dl.DeleteDovelCache(server.base() + "/big.bin"), 1);
}

TEST(DovelsDL, WithoutAKnownTotalThereIsNoProgressEventButTheWindowStaysAlive) {
  testing::LoopbackHttpServer server;
  server.serveWithoutLength("/page.html", std::string(200000, 'n'));
  RecordedDownload download;
  download.countEventPumps();
  EXPECT_EQ(download.dl.StartTheStinkinDownLoad(server.base() + "/page.html",
                                                download.folder / "temp.txt"),
            std::optional<bool>(true));
  // No P: without a length from the server there is no total to report against. The pump count
  // below shows that the window still got its turns.
  EXPECT_EQ(download.log.order, "SD");
  EXPECT_GT(download.pumped, 0);
  EXPECT_EQ(testing::readBytes(download.folder / "temp.txt").size(), 200000u);
}

TEST(DovelsDL, FailuresMapToCodesAndTextsAndWriteNothing) {
  testing::LoopbackHttpServer server;
  server.stallSilently("/silent.html");
  server.stallMidBody("/half.html", std::string(5000, 'y'));
  // A port where nobody listens, so the connection is refused at once and no time limit has to run
  // out.
  const std::string closed =
      "http://127.0.0.1:" + std::to_string(testing::closedLoopbackPort()) + "/a.html";
  // The plain HTTP server cannot answer a TLS handshake, which has to be reported as a security
  // problem and not as a failed connection.
  const std::string https = "https://127.0.0.1:" + std::to_string(server.port()) + "/a.html";
  struct Case {
    std::string address;
    uint32_t code;
    std::string text;
  };
  const std::vector<Case> cases{
      {server.base() + "/missing.html", 0x800C0005, "Resource Not Found."},
      {closed, 0x800C0004, "Cannot Connect"},
      {"http://[127.0.0.1/a.html", 0x800C0002, "Invalid URL."},
      {"ftp://127.0.0.1/a.html", 0x800C000D, "Unknown Protocol."},
      {"file:///etc/hostname", 0x800C000D, "Unknown Protocol."},
      {https, 0x800C000E, "Security Problem."},
      {server.base() + "/silent.html", 0x800C000B, "Connection Timeout."},
      {server.base() + "/half.html", 0x800C000B, "Connection Timeout."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    // A fresh object and folder for each address, so neither events nor files carry over from the
    // case before.
    RecordedDownload download;
    const EventLog& log = download.log;
    const auto started = std::chrono::steady_clock::now();
    const auto result =
        download.dl.StartTheStinkinDownLoad(c.address, download.folder / "temp.txt");
    // Leaves room for the 10 s connect limit plus the stall limit, but fails if a transfer hangs.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 15s);
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(*result);
    EXPECT_EQ(log.crashCode, c.code);
    EXPECT_EQ(log.crashText, c.text);
    EXPECT_FALSE(log.crashCancelled);
    // Only the two ends are fixed, because a body that stalls halfway may report progress in
    // between.
    EXPECT_EQ(log.order.front(), 'S');
    EXPECT_EQ(log.order.back(), 'C');
    // Holds for the half-sent body too: what had arrived by then must not stay behind as a file.
    EXPECT_TRUE(std::filesystem::is_empty(download.folder.path()));
  }
}

TEST(DovelsDL, AnUntrustedCertificateIsASecurityProblem) {
  testing::LoopbackTlsServer server;
  RecordedDownload download;
  const auto result =
      download.dl.StartTheStinkinDownLoad(server.base() + "/a.html", download.folder / "temp.txt");
  EXPECT_EQ(result, std::optional<bool>(false));
  EXPECT_EQ(download.log.crashText, "Security Problem.");
  // The client breaks off during the handshake, so no request goes out over the connection it does
  // not trust.
  EXPECT_EQ(server.handshakesCompleted(), 0);
  EXPECT_TRUE(std::filesystem::is_empty(download.folder.path()));
}

TEST(DovelsDL, ErrorTextsOfTheTable) {
  // Two codes that share the general text, the second of them not from the 0x800C range of the
  // others.
  EXPECT_EQ(dovelErrorText(0x800C0012), "Unknown.");
  EXPECT_EQ(dovelErrorText(0x80004004), "Unknown.");
  EXPECT_EQ(dovelErrorText(0x800C0004), "Cannot Connect");
  EXPECT_EQ(dovelErrorText(0x800C0013), "QueryOption Unknown.");
  EXPECT_EQ(dovelErrorText(0x800C0300), "Cannot Replace SFP File.");
}

TEST(DovelsDL, SecondStartWhileRunningReturnsEmptyAndKillCancels) {
  testing::LoopbackHttpServer server;
  server.stallMidBody("/slow.bin", std::string(200000, 'z'));
  RecordedDownload download;
  DovelsDL& dl = download.dl;
  const EventLog& log = download.log;
  const testing::TempFolder& folder = download.folder;
  // Replaces the 400 ms of the short limits, which could otherwise end the stalled transfer before
  // the cancel does.
  dl.limits.stallTimeout = 10s;  // only KillDovel may end this transfer
  // The outer optional tells whether the second start was tried, the inner one is its answer. An
  // empty inner value is thus different from a callback that never ran.
  std::optional<std::optional<bool>> secondStart;
  dl.processEvents = [&] {
    // What a window could do while it processes events during a download.
    if (!secondStart) {
      // Runs inside the first call, from its event processing. The variable is set only after this
      // call returns, so a refused start must not process events itself, or the lambda would enter
      // this branch again.
      secondStart = dl.StartTheStinkinDownLoad(server.base() + "/slow.bin", folder / "other.txt");
      dl.KillDovel();
    }
  };
  const auto started = std::chrono::steady_clock::now();
  const auto result = dl.StartTheStinkinDownLoad(server.base() + "/slow.bin", folder / "temp.txt");
  // Well below the 10 s stall limit, so the end can only have come from KillDovel.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
  ASSERT_TRUE(secondStart.has_value());
  EXPECT_FALSE(secondStart->has_value());
  ASSERT_TRUE(result.has_value());
  EXPECT_FALSE(*result);
  EXPECT_EQ(log.order.front(), 'S');
  // A cancel is reported twice: first by its own event, then as a crash with the cancelled flag
  // set. Progress may come before them, so only the last two letters are compared.
  EXPECT_EQ(log.order.substr(log.order.size() - 2), "XC");
  EXPECT_TRUE(log.crashCancelled);
  EXPECT_EQ(log.crashText, "Unknown.");
  // Neither temp.txt of the cancelled transfer nor other.txt of the refused one may exist.
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
  // The object can be used again once the call has returned.
  server.serve("/small.txt", "abc");
  // Shows that the cancel request and the busy state do not outlast the call they belonged to.
  EXPECT_EQ(dl.StartTheStinkinDownLoad(server.base() + "/small.txt", folder / "temp.txt"),
            std::optional<bool>(true));
}

}  // namespace
}  // namespace tolvane
