#include "net/web_download.h"

#include <filesystem>

namespace tolvane {
namespace {

void process(const DownloadHooks& hooks) {
  if (hooks.processEvents) hooks.processEvents();
}

}  // namespace

void deleteDownloadFile(const ProgramFolder& folder) {
  std::error_code error;
  std::filesystem::remove(folder.downloadFile(), error);
}

bool 下载网络文件(const ProgramFolder& folder, std::string_view address,
                  const DownloadHooks& hooks) {
  deleteDownloadFile(folder);
  bool downloaded = false;
  {
    DovelsDL mydl;
    mydl.limits = hooks.limits;
    mydl.processEvents = hooks.processEvents;
    // The progress reaction: keep the window painting while bytes arrive.
    mydl.DovelDLProg = [&hooks](uint32_t bytesIn, uint32_t totalBytes) {
      if (bytesIn <= totalBytes) process(hooks);
    };
    mydl.DeleteDovelCache(address);
    process(hooks);
    downloaded = mydl.StartTheStinkinDownLoad(address, folder.downloadFile()).value_or(false);
    process(hooks);
  }
  process(hooks);
  return downloaded;
}

}  // namespace tolvane
