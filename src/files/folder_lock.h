#pragma once

#include <optional>

#include "files/program_folder.h"

namespace tolvane {

// Held while an operation fetches from the web or appends a draw: the results
// update, manual entry and the online upgrade share the download file and the
// history file, so two of them must never run at once, neither in one program
// (the window keeps processing events during a download) nor in two (the
// window and the command-line tool). The lock is an advisory lock on the
// program folder itself, so no lock file is ever left behind.
class FolderLock {
 public:
  // Nothing when another operation holds the lock.
  static std::optional<FolderLock> tryLock(const ProgramFolder& folder);

  FolderLock(FolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FolderLock& operator=(FolderLock&&) = delete;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_;
};

// The refusal shown when another update, entry or upgrade is running.
inline constexpr const char* kBusyText = "正在更新数据或升级，请稍候再试！";

}  // namespace tolvane
