#pragma once

#include <functional>
#include <string_view>

#include "files/program_folder.h"
#include "net/dovels_dl.h"

namespace tolvane {

// What a caller lends to every download: the reaction that keeps its window
// alive, and the transfer limits.
struct DownloadHooks {
  std::function<void()> processEvents;
  DownloadLimits limits;
};

// Downloads the address into the download file temp.txt of the program
// folder, replacing it; a failed download leaves no temp.txt. True when the
// download succeeded (most callers only look at the file).
bool 下载网络文件(const ProgramFolder& folder, std::string_view address,
                  const DownloadHooks& hooks);

// Deletes temp.txt if it exists.
void deleteDownloadFile(const ProgramFolder& folder);

}  // namespace tolvane
