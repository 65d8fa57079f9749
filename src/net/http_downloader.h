#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/outcome.h"

namespace tolvane {

// Why nothing can be downloaded on this system (the Chinese text for the
// user: the download library is missing) as a refusal; not refused when
// downloads can run.
Outcome downloaderUnavailable();

// Limits of one transfer. A peer that never answers or stops sending ends the
// transfer instead of hanging the program.
struct DownloadLimits {
  // Covers the whole connection set-up, the TLS handshake included.
  std::chrono::milliseconds connectTimeout{15000};
  // Longest time without a single byte arriving once the connection is set
  // up, before or during the body.
  std::chrono::milliseconds stallTimeout{30000};
  // Larger bodies are refused; nothing the program fetches comes near this.
  uint64_t maxBytes = 256ull * 1024 * 1024;
};

// Downloads one address into one file, reporting progress on the way. One
// object serves one download at a time; the call blocks until the transfer
// has ended; the progress reactions run on the calling thread, where the
// caller can end the transfer with cancel().
//
// Only http and https are fetched, certificates and host names are always
// verified, and the file is written only when the whole body arrived, so a
// failed download leaves no file behind (and an older file stays untouched
// until a complete new one replaces it).
class HttpDownloader {
 public:
  // Bytes so far and total of the transfer, when the total is known; run on
  // the thread that runs the download.
  std::function<void(uint32_t bytesIn, uint32_t totalBytes)> onProgress;

  // Run on every progress report (at least once a second, also while
  // nothing arrives), after onProgress: the place to ask whether the
  // transfer should end.
  std::function<void()> onEveryReport;

  DownloadLimits limits;

  // Sent with every request: whole header lines ("Referer: https://..."),
  // and the User-Agent instead of the program's own when not empty. Some
  // public sites refuse requests that do not look like a browser's.
  std::vector<std::string> requestHeaders;
  std::string userAgent;

  HttpDownloader() = default;
  HttpDownloader(const HttpDownloader&) = delete;
  HttpDownloader& operator=(const HttpDownloader&) = delete;

  // Empty when a transfer of this object is still running (nothing starts);
  // otherwise true when the address was downloaded into the file.
  std::optional<bool> download(std::string_view address, const std::filesystem::path& target);

  // Why the last download failed, in Chinese for the user ("服务器回答 HTTP
  // 500", "连接超时", ...); empty after a download that succeeded.
  const std::string& failureReason() const { return failureReason_; }

  // Aborts the running transfer (from a progress reaction or another thread)
  // and lets go of the transfer; the download then fails and writes nothing.
  void cancel();

  bool busy() const { return running_.load(); }

 private:
  friend struct DownloadTransfer;
  // running_ guards against a second start until the call has returned;
  // binding_ is whether the object still holds the transfer (cancel() lets
  // go of it before the transfer has wound down).
  std::atomic<bool> running_{false};
  std::atomic<bool> binding_{false};
  std::atomic<bool> killRequested_{false};
  std::string failureReason_;
};

}  // namespace tolvane
