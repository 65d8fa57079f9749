#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/outcome.h"
#include "base/task_control.h"
#include "files/program_folder.h"
#include "net/http_downloader.h"

namespace tolvane {

// What a caller lends to every download: the transfer limits and the
// control of the long work it is part of. The control is asked before each
// download and on every progress report: cancelled, it ends the running
// transfer (which then fails and leaves no file) and skips the next. Each
// transfer reports its bytes as thousandths of its total, when the total is
// known. Downloads block; the window runs them through its task runner,
// off the window thread.
struct DownloadHooks {
  DownloadLimits limits;
  TaskControl control;
};

// "未能下载 " + address + "。" and "已取消下载 " + address + "。"
std::string downloadFailureText(std::string_view address);
std::string downloadCancelledText(std::string_view address);

// Downloads the address into the download file temp.txt of the program
// folder, replacing it; a failed download leaves no temp.txt. Refused,
// naming the address, when the download failed or was cancelled (most
// callers only look at the file: a missing page is an answer to them).
Outcome downloadWebFile(const ProgramFolder& folder, std::string_view address,
                        const DownloadHooks& hooks);

// What a request says about itself: header lines to send, and the
// User-Agent instead of the program's own when not empty.
struct WebRequest {
  std::string userAgent;
  std::vector<std::string> headers;
};

// Downloads the address through temp.txt (deleted again) and gives the
// bytes as they arrived; refused with the reason alone ("服务器回答错误（HTTP
// 500）", "已取消", ...), for a caller that names the source itself.
Result<std::string> fetchWebBytes(const ProgramFolder& folder, std::string_view address,
                                  const WebRequest& request, const DownloadHooks& hooks);

// Deletes temp.txt if it exists.
void deleteDownloadFile(const ProgramFolder& folder);

}  // namespace tolvane
