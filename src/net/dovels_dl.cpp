/*
 * Fetches one http or https address with libcurl into memory and writes it to a file only after
 * the transfer has succeeded. StartTheStinkinDownLoad blocks while libcurl calls back into a
 * DovelTransfer on its stack, which gathers the body, watches for stalls and passes progress on.
 * KillDovel never touches the transfer itself: it sets an atomic flag that the next progress
 * report reads. The outcome becomes a single code, zero for success, which decides between
 * DovelDLDone and DovelDLCrash. libcurl is loaded on first use, and a failed load is remembered
 * for the rest of the run.
 */
#include "net/dovels_dl.h"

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

// The pointers start null. LoadedLibrary carries this table only when every bound function was
// found, so the code below calls through it without null checks.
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

// A function added to CurlApi needs a TOLVANE_BIND here too: failure() knows only of names that
// were looked up, so a forgotten one would stay null unreported.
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

// Global set-up has to come before the first easy handle. With call_once, a second thread starting
// a download waits until the first has finished it.
void initialiseCurlOnce(const CurlApi& api) {
  static std::once_flag once;
  std::call_once(once, [&api] { api.curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The minimum is taken in 64 bits before the cast, so a large size sticks at the top instead of
// wrapping: 5368709120 becomes 4294967295, and negative values become 0.
uint32_t clampTo32(curl_off_t value) {
  if (value <= 0) return 0;
  return static_cast<uint32_t>(std::min<curl_off_t>(value, std::numeric_limits<uint32_t>::max()));
}

// Reached only for CURLE_HTTP_RETURNED_ERROR. Server errors such as 503 take the default and count
// as a failed download.
uint32_t codeOfHttpStatus(long status) {
  switch (status) {
    case 404:
    case 410:
      return dovel_code::kResourceNotFound;
    case 401:
    case 403:
    case 407:
      return dovel_code::kAuthenticationFailure;
    case 400:
    case 405:
    case 414:
      return dovel_code::kInvalidRequest;
    default:
      return dovel_code::kDownloadFailure;
  }
}

// httpStatus matters only for CURLE_HTTP_RETURNED_ERROR. The caller deals with stalls and
// oversized bodies first, because libcurl reports those with the same results as a kill or a plain
// write error.
uint32_t codeOfCurlResult(CURLcode result, long httpStatus) {
  switch (result) {
    case CURLE_URL_MALFORMAT:
      return dovel_code::kInvalidUrl;
    case CURLE_UNSUPPORTED_PROTOCOL:
      return dovel_code::kUnknownProtocol;
    case CURLE_COULDNT_RESOLVE_HOST:
      return dovel_code::kResourceNotFound;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
      return dovel_code::kCannotConnect;
    case CURLE_OPERATION_TIMEDOUT:
      return dovel_code::kConnectionTimeout;
    case CURLE_HTTP_RETURNED_ERROR:
      return codeOfHttpStatus(httpStatus);
    case CURLE_TOO_MANY_REDIRECTS:
      return dovel_code::kRedirectFailed;
    case CURLE_LOGIN_DENIED:
    case CURLE_AUTH_ERROR:
      return dovel_code::kAuthenticationFailure;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_USE_SSL_FAILED:
      return dovel_code::kSecurityProblem;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_WRITE_ERROR:
    case CURLE_FILESIZE_EXCEEDED:
    case CURLE_BAD_CONTENT_ENCODING:
      return dovel_code::kDownloadFailure;
    case CURLE_ABORTED_BY_CALLBACK:
      return dovel_code::kAborted;
    default:
      return 0x800C0012;  // no code of its own: reads "Unknown."
  }
}

}  // namespace

std::optional<std::string> downloaderUnavailable() {
  const auto& loaded = libcurl();
  if (loaded.api) return std::nullopt;
  return loaded.failure;
}

// Covers more codes than this downloader raises. kAborted has no case, so a killed transfer is
// described as "Unknown."
std::string dovelErrorText(uint32_t code) {
  switch (code) {
    case 0x800C0002:
      return "Invalid URL.";
    case 0x800C0003:
      return "No Session.";
    case 0x800C0004:
      return "Cannot Connect";
    case 0x800C0005:
      return "Resource Not Found.";
    case 0x800C0006:
      return "File Not Found.";
    case 0x800C0007:
      return "Data Not Available.";
    case 0x800C0008:
      return "Download Failure.";
    case 0x800C0009:
      return "Authentication Failure.";
    case 0x800C000A:
      return "No Valid Media.";
    case 0x800C000B:
      return "Connection Timeout.";
    case 0x800C000C:
      return "Invalid Request.";
    case 0x800C000D:
      return "Unknown Protocol.";
    case 0x800C000E:
      return "Security Problem.";
    case 0x800C000F:
      return "Cannot Load Data.";
    case 0x800C0010:
      return "Cannot Instantiate Object.";
    case 0x800C0011:
      return "Default Action.";
    case 0x800C0013:
      return "QueryOption Unknown.";
    case 0x800C0014:
      return "Redirect Failed.";
    case 0x800C0015:
      return "Redirect To Dir.";
    case 0x800C0016:
      return "Cannot Lock Request.";
    case 0x800C0100:
      return "Code Download Declined.";
    case 0x800C0200:
      return "Result Dispatched.";
    case 0x800C0300:
      return "Cannot Replace SFP File.";
    default:
      return "Unknown.";
  }
}

// State of one running transfer, shared with libcurl's callbacks.
struct DovelTransfer {
  DovelTransfer(DovelsDL& transferOwner, const CurlApi& curlApi)
      : owner(transferOwner), api(curlApi) {}

  DovelsDL& owner;
  const CurlApi& api;
  CURL* handle = nullptr;
  // The whole body is held in memory until the transfer ends, so limits.maxBytes also bounds the
  // memory used here.
  std::string body;
  bool tooLarge = false;
  bool stalled = false;
  // No real count equals -1, so the first report after connecting counts as activity even with 0
  // bytes and starts the stall clock.
  curl_off_t lastBytes = -1;
  Clock::time_point lastActivity = Clock::now();

  // Returning anything but the number of bytes offered makes libcurl stop with CURLE_WRITE_ERROR.
  // A body of exactly maxBytes still passes: with a limit of 1000 and 900 held, 100 more are taken
  // and 101 are refused.
  static size_t onData(char* data, size_t size, size_t count, void* user) {
    auto& self = *static_cast<DovelTransfer*>(user);
    const size_t bytes = size * count;
    if (self.body.size() + bytes > self.owner.limits.maxBytes) {
      self.tooLarge = true;
      return 0;  // ends the transfer with a write error
    }
    self.body.append(data, bytes);
    return bytes;
  }

  // A non-zero return makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK. It also runs
  // while no data arrives, which is what lets a stall or a kill be noticed then.
  static int onProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto& self = *static_cast<DovelTransfer*>(user);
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
    // The total is 0 while the size is unknown, so DovelDLProg stays silent then; processEvents
    // runs regardless.
    if (total > 0 && self.owner.DovelDLProg)
      self.owner.DovelDLProg(clampTo32(now), clampTo32(total));
    if (self.owner.processEvents) self.owner.processEvents();
    // The reactions just called may have used KillDovel, so the flag is read again to stop now and
    // not at the next report.
    return self.owner.killRequested_.load() ? 1 : 0;
  }
};

std::optional<bool> DovelsDL::StartTheStinkinDownLoad(std::string_view File2DownLoad,
                                                      const std::filesystem::path& File2Save) {
  bool expected = false;
  // Only one caller can turn running_ from false to true. A start from another thread, or from an
  // event of the running download, gets the empty result.
  if (!running_.compare_exchange_strong(expected, true)) return std::nullopt;
  // Cleared before binding_ is raised: KillDovel does nothing while binding_ is down, so a kill
  // meant for this transfer comes after the clearing.
  killRequested_ = false;
  binding_ = true;
  const LoadedLibrary<CurlApi>& loaded = libcurl();
  if (!loaded.api) {
    if (DovelDLCrash) DovelDLCrash(dovel_code::kCannotInstantiateObject, loaded.failure, false);
    binding_ = false;
    running_ = false;
    return false;
  }
  const CurlApi& api = *loaded.api;
  initialiseCurlOnce(api);

  DovelTransfer transfer(*this, api);
  CURL* curl = api.curl_easy_init();
  // Stays in force when curl_easy_init returns null; codeOfCurlResult then gives its default code.
  CURLcode result = CURLE_FAILED_INIT;
  long httpStatus = 0;
  if (curl != nullptr) {
    transfer.handle = curl;
    // A string_view need not end in a null character, which libcurl expects, hence the copy.
    const std::string address(File2DownLoad);
    const std::string agent = std::string("3DTolvane/") + kProgramVersion;
    curl_slist* headers = api.curl_slist_append(nullptr, "Cache-Control: no-cache");
    headers = api.curl_slist_append(headers, "Pragma: no-cache");
    api.curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    api.curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are limited as well, so a server cannot send the transfer on to another scheme
    // such as file or ftp.
    api.curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    api.curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    api.curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    api.curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    api.curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Turns statuses of 400 and above into an error. Without it the body of a 404 page would be
    // saved as the download.
    api.curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    // Keeps libcurl from using signals for its timeouts, which would be unsound in a program with
    // several threads.
    api.curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    api.curl_easy_setopt(curl, CURLOPT_USERAGENT, agent.c_str());
    api.curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // Zero would select libcurl's own default timeout, so anything below 1 ms is raised to 1.
    api.curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(std::max<int64_t>(1, limits.connectTimeout.count())));
    // Refuses a body by its announced size before it is fetched; onData catches one that gives no
    // size.
    api.curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    api.curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &DovelTransfer::onData);
    api.curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // Progress reports are off by default, and without them neither KillDovel nor the stall limit
    // could take effect.
    api.curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    api.curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &DovelTransfer::onProgress);
    api.curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);

    if (DovelDLStart) DovelDLStart();
    // A KillDovel from within DovelDLStart ends here without any connection being made.
    result = killRequested_.load() ? CURLE_ABORTED_BY_CALLBACK : api.curl_easy_perform(curl);
    // The status has to be read before the cleanup, which destroys the handle. The header list is
    // freed last because the handle refers to it without copying it.
    api.curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &httpStatus);
    api.curl_easy_cleanup(curl);
    api.curl_slist_free_all(headers);
  }

  uint32_t code = 0;
  if (result == CURLE_OK) {
    if (!writeFileBytesAtomically(File2Save, transfer.body)) code = dovel_code::kDownloadFailure;
  } else if (transfer.stalled) {
    // A stall ends with the same libcurl result as a kill, so the flag is tested first to report a
    // timeout and not kAborted.
    code = dovel_code::kConnectionTimeout;
  } else if (transfer.tooLarge) {
    code = dovel_code::kDownloadFailure;
  } else {
    code = codeOfCurlResult(result, httpStatus);
  }

  // Read before binding_ is lowered below: at this point it is down only if KillDovel let go of
  // the transfer.
  const bool cancelled = !binding_.load();
  if (code == 0) {
    if (DovelDLDone) DovelDLDone();
  } else if (DovelDLCrash) {
    DovelDLCrash(code, dovelErrorText(code), cancelled);
  }
  // Both flags fall after the events, so busy() is still true inside them. running_ goes last;
  // otherwise a new start could raise binding_ and have it lowered here, leaving that transfer
  // deaf to KillDovel.
  binding_ = false;
  running_ = false;
  return code == 0;
}

// Does not wait for the transfer to end. DovelDLCancelled runs on the calling thread, before
// binding_ drops; later calls for the same transfer then do nothing.
void DovelsDL::KillDovel() {
  if (!binding_.load()) return;
  killRequested_ = true;
  if (DovelDLCancelled) DovelDLCancelled();
  binding_ = false;
}

long DovelsDL::DeleteDovelCache(std::string_view) { return 1; }

}  // namespace tolvane
