#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "base/outcome.h"
#include "files/program_folder.h"
#include "platform/lock_handle.h"

namespace tolvane {

// Three advisory locks (platform/lock_handle.h) guard one program folder.
// Each belongs to a folder of its own, the system releases all of them when
// a process ends or crashes, and none of them can block another in the same
// process:
//
//   FolderLock   the program folder itself: held while an operation fetches
//                from the web or appends a draw (update, manual entry,
//                upgrade), which share the download file.
//   WriteLock    data: held for every read-change-write of a shared file
//                (history, snapshot, plans, settings), so two writers never
//                lose each other's changes.
//   WindowLock   data\3d: held by a running window for its whole life. While
//                it is held, the command-line tool refuses every command that
//                changes the folder, and a second window ends.
//
// Order: a process takes FolderLock before WriteLock, never the other way;
// WindowLock is only ever tried, never waited for, so no order can deadlock.

// Held while an operation fetches from the web or appends a draw. Refused
// with kBusyText when another operation holds the lock (also in this
// process), and with the reason when the folder cannot be opened.
class FolderLock {
 public:
  static Result<FolderLock> tryLock(const ProgramFolder& folder);

  FolderLock(FolderLock&& other) noexcept = default;
  FolderLock& operator=(FolderLock&&) = delete;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock() = default;

 private:
  explicit FolderLock(platform::FolderLockHandle handle) : handle_(std::move(handle)) {}
  platform::FolderLockHandle handle_;
};

// The refusal shown when another update, entry or upgrade is running.
inline constexpr const char* kBusyText = "正在更新数据或升级，请稍候再试！";

// How long a writer waits for another one before it gives up.
inline constexpr std::chrono::milliseconds kWritePatience{10'000};

// Held around a read-change-write of the folder's shared files. Re-entrant
// within one thread (an operation that holds it may call another that takes
// it); other threads and processes wait for it.
class WriteLock {
 public:
  // Refused when another writer keeps the lock for longer than `patience`,
  // or when the data folder is there but cannot be locked (no permission to
  // open it, ...): a writer never goes on unguarded.
  static Result<WriteLock> acquire(const ProgramFolder& folder,
                                   std::chrono::milliseconds patience = kWritePatience);

  WriteLock(WriteLock&& other) noexcept : key_(std::move(other.key_)) { other.key_.clear(); }
  WriteLock& operator=(WriteLock&& other) noexcept;
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;
  ~WriteLock();

 private:
  explicit WriteLock(std::filesystem::path key) : key_(std::move(key)) {}
  std::filesystem::path key_;
};

// The refusal when another writer keeps the folder's files too long.
inline constexpr const char* kWriteBusyText =
    "另一个操作正在写入这个程序文件夹的数据，请稍候再试！";

// Held by a running window for its whole life.
class WindowLock {
 public:
  // Refused when another window holds the folder or data\3d cannot be
  // locked. A command-line command that is just looking (heldByWindow) is
  // waited out.
  static Result<WindowLock> acquire(const ProgramFolder& folder);

  // Whether a window holds the folder now.
  static bool heldByWindow(const ProgramFolder& folder);

  // The refusal of a command-line command that may not change the folder
  // now: a window holds it, or data\3d is there but cannot be looked at, so
  // that a window could hold it unseen. Not refused when it may.
  static Outcome refusalForWriter(const ProgramFolder& folder);

  WindowLock(WindowLock&& other) noexcept = default;
  WindowLock& operator=(WindowLock&& other) noexcept = default;
  WindowLock(const WindowLock&) = delete;
  WindowLock& operator=(const WindowLock&) = delete;
  ~WindowLock() = default;

 private:
  explicit WindowLock(platform::FolderLockHandle handle) : handle_(std::move(handle)) {}
  platform::FolderLockHandle handle_;
};

// The command-line refusal while a window is open, and the second window's
// message.
inline constexpr const char* kWindowHoldsFolderText =
    "3DTolvane 窗口正在使用这个程序文件夹，命令行工具现在不能修改其中的数据；"
    "请先关闭窗口再试。";
inline constexpr const char* kSecondWindowText =
    "另一个 3DTolvane 窗口已经在使用这个程序文件夹，本窗口将关闭。";

// "无法锁定文件夹 <path>：<reason>…": a lock that cannot be taken for any
// reason but a missing folder stops the operation.
std::string lockFailureText(const std::filesystem::path& folder, int error);

}  // namespace tolvane
