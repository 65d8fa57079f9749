#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tolvane {

// Result codes reported by DovelDLCrash: the published internet error codes
// (INET_E_*), kept so that the codes and their texts stay what users and
// older notes know.
namespace dovel_code {
inline constexpr uint32_t kInvalidUrl = 0x800C0002;
inline constexpr uint32_t kNoSession = 0x800C0003;
inline constexpr uint32_t kCannotConnect = 0x800C0004;
inline constexpr uint32_t kResourceNotFound = 0x800C0005;
inline constexpr uint32_t kFileNotFound = 0x800C0006;
inline constexpr uint32_t kDataNotAvailable = 0x800C0007;
inline constexpr uint32_t kDownloadFailure = 0x800C0008;
inline constexpr uint32_t kAuthenticationFailure = 0x800C0009;
inline constexpr uint32_t kNoValidMedia = 0x800C000A;
inline constexpr uint32_t kConnectionTimeout = 0x800C000B;
inline constexpr uint32_t kInvalidRequest = 0x800C000C;
inline constexpr uint32_t kUnknownProtocol = 0x800C000D;
inline constexpr uint32_t kSecurityProblem = 0x800C000E;
inline constexpr uint32_t kCannotLoadData = 0x800C000F;
// The download library cannot be loaded; DovelDLCrash then carries the
// Chinese text saying which and why instead of this code's text.
inline constexpr uint32_t kCannotInstantiateObject = 0x800C0010;
inline constexpr uint32_t kRedirectFailed = 0x800C0014;
inline constexpr uint32_t kAborted = 0x80004004;  // E_ABORT: the transfer was killed
}  // namespace dovel_code

// Why nothing can be downloaded on this system (the Chinese text for the
// user: the download library is missing), or nothing when downloads can run.
std::optional<std::string> downloaderUnavailable();

// The text of a result code; "Unknown." for every code without one of its own.
std::string dovelErrorText(uint32_t code);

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
// has ended, and the progress reaction gives the caller the chance to keep
// its window alive (processEvents).
//
// Only http and https are fetched, certificates and host names are always
// verified, and the file is written only when the whole body arrived, so a
// failed download leaves no file behind (and an older file stays untouched
// until a complete new one replaces it).
class DovelsDL {
 public:
  // The events, raised on the thread that runs the download.
  std::function<void()> DovelDLStart;
  std::function<void()> DovelDLDone;
  std::function<void(uint32_t DovelErrNum, const std::string& DovelErrDescr, bool Cancelled)>
      DovelDLCrash;
  std::function<void()> DovelDLCancelled;
  std::function<void(uint32_t DovelBytesIn, uint32_t DovelTotalBytes)> DovelDLProg;

  // Run on every progress report, after DovelDLProg: the window turns this
  // into processing its pending events.
  std::function<void()> processEvents;

  DownloadLimits limits;

  DovelsDL() = default;
  DovelsDL(const DovelsDL&) = delete;
  DovelsDL& operator=(const DovelsDL&) = delete;

  // Empty when a transfer of this object is still running (nothing starts);
  // otherwise true when the address was downloaded into the file.
  std::optional<bool> StartTheStinkinDownLoad(std::string_view File2DownLoad,
                                              const std::filesystem::path& File2Save);

  // Aborts the running transfer (from a progress reaction or another thread),
  // raises DovelDLCancelled and lets go of the transfer.
  void KillDovel();

  // There is no local cache to clear: every transfer asks for a fresh copy
  // ("Cache-Control: no-cache"), so this only reports success (non-zero).
  long DeleteDovelCache(std::string_view Filename);

  bool busy() const { return running_.load(); }

 private:
  friend struct DovelTransfer;
  // running_ guards against a second start until the call has returned;
  // binding_ is whether the object still holds the transfer (KillDovel lets
  // go of it before the transfer has wound down).
  std::atomic<bool> running_{false};
  std::atomic<bool> binding_{false};
  std::atomic<bool> killRequested_{false};
};

}  // namespace tolvane
