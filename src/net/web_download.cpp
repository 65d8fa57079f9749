#include "net/web_download.h"

#include <algorithm>
#include <filesystem>

namespace tolvane {

DownloadHooks downloadHooksFor(const TaskControl& control) {
  DownloadHooks hooks;
  hooks.cancelled = [control] { return control.isCancelled(); };
  hooks.progress = [control](uint32_t bytesIn, uint32_t totalBytes) {
    constexpr int kScale = 1000;
    const uint64_t done =
        totalBytes == 0 ? 0 : std::min<uint64_t>(kScale, uint64_t{bytesIn} * kScale / totalBytes);
    control.report(static_cast<int>(done), kScale);
  };
  return hooks;
}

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

Outcome downloadWebFile(const ProgramFolder& folder, std::string_view address,
                        const DownloadHooks& hooks) {
  deleteDownloadFile(folder);
  if (downloadCancelled(hooks)) return Outcome::refusal(downloadCancelledText(address));
  // Without the download library nothing can arrive; its own text says why.
  if (Outcome unavailable = downloaderUnavailable(); unavailable.refused) return unavailable;
  bool downloaded = false;
  {
    HttpDownloader downloader;
    downloader.limits = hooks.limits;
    downloader.onEveryReport = [&hooks, &downloader] {
      // libcurl reports progress at least once a second even when nothing
      // arrives, so a cancel reaches a silent site quickly.
      if (downloadCancelled(hooks)) downloader.cancel();
    };
    downloader.onProgress = [&hooks](uint32_t bytesIn, uint32_t totalBytes) {
      if (hooks.progress) hooks.progress(bytesIn, totalBytes);
    };
    downloader.clearCache(address);
    downloaded = downloader.download(address, folder.downloadFile()).value_or(false);
  }
  if (downloaded) return {};
  // A transfer cut off by the cancel fails like any other; it is told as
  // cancelled all the same.
  return Outcome::refusal(downloadCancelled(hooks) ? downloadCancelledText(address)
                                                   : downloadFailureText(address));
}

}  // namespace tolvane
