#include "net/web_download.h"

#include <algorithm>
#include <filesystem>

#include "files/text_file.h"

namespace tolvane {

void deleteDownloadFile(const ProgramFolder& folder) {
  std::error_code error;
  std::filesystem::remove(folder.downloadFile(), error);
}

std::string downloadFailureText(std::string_view address) {
  return "未能下载 " + std::string(address) + "。";
}

std::string downloadCancelledText(std::string_view address) {
  return "已取消下载 " + std::string(address) + "。";
}

namespace {

// Downloads into temp.txt; the reason of a failure, empty when the whole
// body arrived.
std::string downloadInto(const ProgramFolder& folder, std::string_view address,
                         const WebRequest& request, const DownloadHooks& hooks) {
  deleteDownloadFile(folder);
  if (hooks.control.isCancelled()) return "已取消";
  // Without the download library nothing can arrive; its own text says why.
  if (Outcome unavailable = downloaderUnavailable(); unavailable.refused)
    return unavailable.message;
  HttpDownloader downloader;
  downloader.limits = hooks.limits;
  downloader.userAgent = request.userAgent;
  downloader.requestHeaders = request.headers;
  downloader.onEveryReport = [&hooks, &downloader] {
    // libcurl reports progress at least once a second even when nothing
    // arrives, so a cancel reaches a silent site quickly.
    if (hooks.control.isCancelled()) downloader.cancel();
  };
  downloader.onProgress = [&hooks](uint32_t bytesIn, uint32_t totalBytes) {
    constexpr int kScale = 1000;
    const uint64_t done =
        totalBytes == 0 ? 0 : std::min<uint64_t>(kScale, uint64_t{bytesIn} * kScale / totalBytes);
    hooks.control.report(static_cast<int>(done), kScale);
  };
  if (downloader.download(address, folder.downloadFile()).value_or(false)) return {};
  // A transfer cut off by the cancel fails like any other; it is told as
  // cancelled all the same.
  if (hooks.control.isCancelled()) return "已取消";
  return downloader.failureReason().empty() ? std::string("未能下载") : downloader.failureReason();
}

}  // namespace

Outcome downloadWebFile(const ProgramFolder& folder, std::string_view address,
                        const DownloadHooks& hooks) {
  const std::string failure = downloadInto(folder, address, {}, hooks);
  if (failure.empty()) return {};
  if (hooks.control.isCancelled()) return Outcome::refusal(downloadCancelledText(address));
  if (Outcome unavailable = downloaderUnavailable(); unavailable.refused) return unavailable;
  return Outcome::refusal(downloadFailureText(address));
}

Result<std::string> fetchWebBytes(const ProgramFolder& folder, std::string_view address,
                                  const WebRequest& request, const DownloadHooks& hooks) {
  const std::string failure = downloadInto(folder, address, request, hooks);
  if (!failure.empty()) return Result<std::string>::refused(failure);
  ReadResult read = readFileBytesChecked(folder.downloadFile());
  deleteDownloadFile(folder);
  if (!read || read.missing())
    return Result<std::string>::refused("无法读取下载的内容：" + read.message());
  return std::move(read).text();
}

}  // namespace tolvane
