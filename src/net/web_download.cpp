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

bool downloadWebFile(const ProgramFolder& folder, std::string_view address,
                     const DownloadHooks& hooks) {
  deleteDownloadFile(folder);
  if (downloadCancelled(hooks)) return false;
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
  return downloaded;
}

}  // namespace tolvane
