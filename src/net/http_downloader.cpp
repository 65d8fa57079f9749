/*
 * Downloads one address into a file through libcurl and explains a failure in a Chinese sentence
 * kept in failureReason_. The download call blocks, while libcurl hands data and progress to a
 * DownloadTransfer living on its stack, and the file is written only after libcurl reports
 * success. cancel() merely sets an atomic flag, which the progress callback turns into an abort.
 * The reason for a failed transfer is worked out while the curl handle still exists, since the
 * HTTP status is read from it.
 */
#include "net/http_downloader.h"

// libcurl's functions are called through pointers (net/lazy_library.h), which
// its checking macros for curl_easy_setopt and curl_easy_getinfo cannot wrap.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <algorithm>
#include <limits>
#include <mutex>

#include "files/text_file.h"
#include "net/lazy_library.h"
#include "program_version.h"
#include "runtime_libraries.h"

namespace tolvane {
namespace {

using Clock = std::chrono::steady_clock;

// Null until bound. The table is handed out only if all the bound functions were found, so callers
// need no null checks.
struct CurlApi {
  TOLVANE_LIBRARY_FUNCTION(curl_global_init);
  TOLVANE_LIBRARY_FUNCTION(curl_easy_init);
  TOLVANE_LIBRARY_FUNCTION(curl_easy_setopt);
  TOLVANE_LIBRARY_FUNCTION(curl_easy_perform);
  TOLVANE_LIBRARY_FUNCTION(curl_easy_getinfo);
  TOLVANE_LIBRARY_FUNCTION(curl_easy_cleanup);
  TOLVANE_LIBRARY_FUNCTION(curl_slist_append);
  TOLVANE_LIBRARY_FUNCTION(curl_slist_free_all);
};

// Each member of CurlApi needs its line here; one left out would stay null without being reported
// as missing.
const LoadedLibrary<CurlApi>& libcurl() {
  return loadLibraryOnce<CurlApi>(kCurlLibrary, "下载", [](LibrarySymbols& symbols, CurlApi& api) {
    TOLVANE_BIND(symbols, api, curl_global_init);
    TOLVANE_BIND(symbols, api, curl_easy_init);
    TOLVANE_BIND(symbols, api, curl_easy_setopt);
    TOLVANE_BIND(symbols, api, curl_easy_perform);
    TOLVANE_BIND(symbols, api, curl_easy_getinfo);
    TOLVANE_BIND(symbols, api, curl_easy_cleanup);
    TOLVANE_BIND(symbols, api, curl_slist_append);
    TOLVANE_BIND(symbols, api, curl_slist_free_all);
  });
}

// Runs ahead of the first curl_easy_init, and threads that arrive together wait for the one doing
// it.
void initialiseCurlOnce(const CurlApi& api) {
  static std::once_flag once;
  std::call_once(once, [&api] { api.curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Rounds up to whole units of 1048576 bytes, so a small limit never reads as "0 MB": 1 byte gives
// 1 MB, 268435456 bytes give 256 MB and one byte more gives 257 MB.
std::string megabytesText(uint64_t bytes) {
  return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MB";
}

// Compares in 64 bits before narrowing, so sizes past 4294967295 stay at that value instead of
// wrapping round to a small one.
uint32_t clampTo32(curl_off_t value) {
  if (value <= 0) return 0;
  return static_cast<uint32_t>(std::min<curl_off_t>(value, std::numeric_limits<uint32_t>::max()));
}

}  // namespace

// The first call loads the library; later ones answer from the stored result, so a library
// installed meanwhile is noticed only after a restart.
Outcome downloaderUnavailable() {
  const auto& loaded = libcurl();
  if (loaded.api) return {};
  return Outcome::refusal(loaded.failure);
}

// State of one running transfer, shared with libcurl's callbacks.
struct DownloadTransfer {
  DownloadTransfer(HttpDownloader& transferOwner, const CurlApi& curlApi)
      : owner(transferOwner), api(curlApi) {}

  HttpDownloader& owner;
  const CurlApi& api;
  CURL* handle = nullptr;
  std::string body;
  // Differs from any real count, so the first report after connecting starts the stall clock even
  // when nothing has arrived.
  curl_off_t lastBytes = -1;
  Clock::time_point lastActivity = Clock::now();
  bool stalled = false;
  bool tooLarge = false;

  // Why the transfer that ended with `result` failed, for the user.
  std::string failureReason(CURLcode result) const {
    // Rounded up for the message: 1500 ms reads as 2 seconds, and 200 ms as 1 instead of 0.
    const std::chrono::seconds stall =
        std::chrono::ceil<std::chrono::seconds>(owner.limits.stallTimeout);
    switch (result) {
      case CURLE_HTTP_RETURNED_ERROR: {
        long status = 0;
        // Needs the live handle, so download() asks for the reason before curl_easy_cleanup.
        api.curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
        const std::string code = "HTTP " + std::to_string(status);
        if (status == 403 || status == 429) return "服务器拒绝了请求（" + code + "）";
        if (status == 404) return "服务器上没有这个地址（" + code + "）";
        return "服务器回答错误（" + code + "）";
      }
      case CURLE_COULDNT_RESOLVE_HOST:
        return "找不到服务器（请检查网络连接和地址）";
      case CURLE_COULDNT_CONNECT:
        return "无法连接服务器";
      case CURLE_OPERATION_TIMEDOUT:
        return "连接服务器超时";
      case CURLE_FILESIZE_EXCEEDED:
        return "回答超过 " + megabytesText(owner.limits.maxBytes) + "，不像要下载的内容";
      case CURLE_PEER_FAILED_VERIFICATION:
      case CURLE_SSL_CONNECT_ERROR:
        return "服务器的证书无法验证";
      case CURLE_WRITE_ERROR:
        // Set when onData refused the data, which libcurl can only report as a write error.
        if (tooLarge)
          return "回答超过 " + megabytesText(owner.limits.maxBytes) + "，不像要下载的内容";
        return "无法保存下载的内容";
      case CURLE_ABORTED_BY_CALLBACK:
        // Stalls and cancels both reach libcurl as a non-zero return from onProgress; this flag
        // tells them apart.
        if (stalled) return std::to_string(stall.count()) + " 秒没有收到数据";
        return "已取消";
      case CURLE_PARTIAL_FILE:
      case CURLE_GOT_NOTHING:
      case CURLE_RECV_ERROR:
        return "连接中断，回答不完整";
      default:
        return "网络错误（curl " + std::to_string(static_cast<int>(result)) + "）";
    }
  }

  // Taking fewer bytes than offered is how a write callback stops libcurl. The limit itself is
  // allowed: with maxBytes at 1000 and 900 held, 100 more fit and 101 do not.
  static size_t onData(char* data, size_t size, size_t count, void* user) {
    auto& self = *static_cast<DownloadTransfer*>(user);
    const size_t bytes = size * count;
    if (self.body.size() + bytes > self.owner.limits.maxBytes) {
      self.tooLarge = true;
      return 0;  // ends the transfer with a write error
    }
    self.body.append(data, bytes);
    return bytes;
  }

  // Zero lets the transfer go on, anything else aborts it. The stall clock restarts whenever the
  // byte count changes, so a slow transfer survives as long as something arrives within each
  // stallTimeout.
  static int onProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto& self = *static_cast<DownloadTransfer*>(user);
    if (self.owner.killRequested_.load()) return 1;
    const auto moment = Clock::now();
    curl_off_t preparedAt = 0;
    self.api.curl_easy_getinfo(self.handle, CURLINFO_PRETRANSFER_TIME_T, &preparedAt);
    if (preparedAt <= 0) {
      // Still connecting (and for https, shaking hands): the connect timeout
      // governs that phase, and the stall clock starts when it is over.
      self.lastActivity = moment;
    } else if (now != self.lastBytes) {
      self.lastBytes = now;
      self.lastActivity = moment;
    } else if (moment - self.lastActivity > self.owner.limits.stallTimeout) {
      self.stalled = true;
      return 1;
    }
    // libcurl gives 0 for an unknown total, so onProgress is skipped then while onEveryReport
    // still runs.
    if (total > 0 && self.owner.onProgress) self.owner.onProgress(clampTo32(now), clampTo32(total));
    if (self.owner.onEveryReport) self.owner.onEveryReport();
    // Catches a cancel() made inside the two reactions above without waiting for another report.
    return self.owner.killRequested_.load() ? 1 : 0;
  }
};

std::optional<bool> HttpDownloader::download(std::string_view address,
                                             const std::filesystem::path& target) {
  bool expected = false;
  // Claims the object in one atomic step. A refused start returns before the lines below, so it
  // disturbs neither the flags nor the reason of the running download.
  if (!running_.compare_exchange_strong(expected, true)) return std::nullopt;
  killRequested_ = false;
  binding_ = true;
  failureReason_.clear();
  const LoadedLibrary<CurlApi>& loaded = libcurl();
  if (!loaded.api) {
    failureReason_ = loaded.failure;
    binding_ = false;
    running_ = false;
    return false;
  }
  const CurlApi& api = *loaded.api;
  initialiseCurlOnce(api);

  DownloadTransfer transfer(*this, api);
  CURL* curl = api.curl_easy_init();
  CURLcode result = CURLE_FAILED_INIT;
  if (curl != nullptr) {
    transfer.handle = curl;
    const std::string url(address);
    // A caller's userAgent replaces the program's own name entirely; the two are not joined.
    const std::string agent =
        userAgent.empty() ? std::string("3DTolvane/") + kProgramVersion : userAgent;
    curl_slist* headers = api.curl_slist_append(nullptr, "Cache-Control: no-cache");
    headers = api.curl_slist_append(headers, "Pragma: no-cache");
    // The list copies each string, so requestHeaders is not referred to afterwards. These lines
    // are added after the two cache headers and do not replace them.
    for (const std::string& header : requestHeaders)
      headers = api.curl_slist_append(headers, header.c_str());
    api.curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    api.curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Without this a redirect could leave http and https for another scheme libcurl knows.
    api.curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    api.curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    api.curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    api.curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    api.curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Makes statuses from 400 up fail, so that an error page is not stored as the wanted file and
    // failureReason can name the status.
    api.curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    api.curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    api.curl_easy_setopt(curl, CURLOPT_USERAGENT, agent.c_str());
    api.curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // The floor of 1 ms matters because libcurl reads 0 as its own default timeout.
    api.curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(std::max<int64_t>(1, limits.connectTimeout.count())));
    api.curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    api.curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &DownloadTransfer::onData);
    api.curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // Switches the progress callback on; cancelling and the stall limit both depend on it.
    api.curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    api.curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &DownloadTransfer::onProgress);
    api.curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);

    // A cancel() that came from another thread during the set-up is honoured before connecting.
    result = killRequested_.load() ? CURLE_ABORTED_BY_CALLBACK : api.curl_easy_perform(curl);
    if (result != CURLE_OK) failureReason_ = transfer.failureReason(result);
    api.curl_easy_cleanup(curl);
    api.curl_slist_free_all(headers);
  }

  // Only a whole body is written; a failed transfer (the site, the network,
  // the limits or cancel) leaves no file.
  bool downloaded = false;
  if (result == CURLE_OK) {
    const WriteResult written = writeFileBytesAtomically(target, transfer.body);
    downloaded = static_cast<bool>(written);
    // A transfer can succeed and the download still fail here, for instance when the target cannot
    // be written.
    if (!downloaded) failureReason_ = "无法保存下载的内容：" + written.message();
  } else if (failureReason_.empty()) {
    // Reached when curl_easy_init gave no handle: nothing ran, so no reason was set.
    failureReason_ = "无法开始下载";
  }
  // running_ falls last, after failureReason_ is complete, so a thread that sees busy() turn false
  // can read the reason. It also keeps a new download from having its binding_ lowered by this
  // one.
  binding_ = false;
  running_ = false;
  return downloaded;
}

// Returns at once, with the transfer still winding down, so busy() can stay true for a while.
// Without a running download it does nothing, and no request is left over for the next one.
void HttpDownloader::cancel() {
  if (!binding_.load()) return;
  killRequested_ = true;
  binding_ = false;
}

}  // namespace tolvane
