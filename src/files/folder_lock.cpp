#include "files/folder_lock.h"

#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "files/system_failure.h"
#include "platform/processes.h"
#include "platform/utf8_path.h"

namespace tolvane {
namespace fs = std::filesystem;
namespace {

constexpr std::chrono::milliseconds kRetryPause{20};

using platform::FolderLockHandle;
using LockMode = FolderLockHandle::Mode;
using LockAttempt = FolderLockHandle::Attempt;

fs::path writeLockFolder(const ProgramFolder& folder) { return folder.dataFolder(); }
fs::path windowLockFolder(const ProgramFolder& folder) { return folder.slipFolder(); }

// The write locks this process holds, by folder: the descriptor carrying
// the lock, how often it is held and by which thread.
struct HeldWriteLock {
  std::shared_ptr<FolderLockHandle> handle;  // none when there is no folder to lock
  int depth = 0;
  std::thread::id owner;
  long process = 0;  // a child made by fork inherits the map, not the lock
};

std::mutex& heldMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<fs::path, HeldWriteLock>& heldWriteLocks() {
  static std::map<fs::path, HeldWriteLock> held;
  return held;
}

}  // namespace

Result<FolderLock> FolderLock::tryLock(const ProgramFolder& folder) {
  int error = 0;
  FolderLockHandle handle = FolderLockHandle::open(folder.root(), error);
  // A folder that cannot be opened is not busy: the reason is told.
  if (!handle.isOpen()) return Result<FolderLock>::refused(lockFailureText(folder.root(), error));
  // The lock belongs to the handle, so a second tryLock in the same process
  // is refused as well.
  switch (handle.tryLock(LockMode::Exclusive, error)) {
    case LockAttempt::Taken:
      return FolderLock(std::move(handle));
    case LockAttempt::Busy:
      return Result<FolderLock>::refused(kBusyText);
    case LockAttempt::Failed:
      break;
  }
  return Result<FolderLock>::refused(lockFailureText(folder.root(), error));
}

Result<WriteLock> WriteLock::acquire(const ProgramFolder& folder,
                                     std::chrono::milliseconds patience) {
  const fs::path key = writeLockFolder(folder);
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (true) {
    {
      std::lock_guard guard(heldMutex());
      HeldWriteLock& held = heldWriteLocks()[key];
      if (held.depth > 0 && held.process != platform::currentProcessId()) held = HeldWriteLock{};
      if (held.depth > 0 && held.owner == std::this_thread::get_id()) {
        ++held.depth;
        return WriteLock(key);
      }
      if (held.depth == 0) {
        int error = 0;
        auto handle = std::make_shared<FolderLockHandle>(FolderLockHandle::open(key, error));
        if (!handle->isOpen() && error == ENOENT) {
          // The lock needs its folder; the window makes it at start anyway.
          std::error_code made;
          fs::create_directory(key, made);
          *handle = FolderLockHandle::open(key, error);
        }
        if (!handle->isOpen() && error == ENOENT) {
          // No data folder even now (its parent is gone): there is nothing
          // another writer could change either, and the writes themselves
          // fail and say why.
          held =
              HeldWriteLock{nullptr, 1, std::this_thread::get_id(), platform::currentProcessId()};
          return WriteLock(key);
        }
        if (!handle->isOpen()) {
          // There but not lockable (no permission to open it, ...): going on
          // unguarded would let two writers lose each other's changes.
          heldWriteLocks().erase(key);
          return Result<WriteLock>::refused(lockFailureText(key, error));
        }
        if (handle->tryLock(LockMode::Exclusive, error) == LockAttempt::Taken) {
          held = HeldWriteLock{std::move(handle), 1, std::this_thread::get_id(),
                               platform::currentProcessId()};
          return WriteLock(key);
        }
      }
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      return Result<WriteLock>::refused(kWriteBusyText);
    }
    std::this_thread::sleep_for(kRetryPause);
  }
}

WriteLock& WriteLock::operator=(WriteLock&& other) noexcept {
  if (this != &other) {
    WriteLock released(std::move(key_));
    key_ = std::move(other.key_);
    other.key_.clear();
  }
  return *this;
}

WriteLock::~WriteLock() {
  if (key_.empty()) return;
  std::lock_guard guard(heldMutex());
  auto found = heldWriteLocks().find(key_);
  if (found == heldWriteLocks().end()) return;
  if (--found->second.depth > 0) return;
  heldWriteLocks().erase(found);  // the last holder closes the handle
}

Result<WindowLock> WindowLock::acquire(const ProgramFolder& folder) {
  // A command-line tool that looks whether a window is there holds a
  // shared lock for an instant; a window holds its exclusive lock for good.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (true) {
    int error = 0;
    FolderLockHandle handle = FolderLockHandle::open(windowLockFolder(folder), error);
    if (!handle.isOpen()) {
      return Result<WindowLock>::refused(lockFailureText(windowLockFolder(folder), error));
    }
    if (handle.tryLock(LockMode::Exclusive, error) == LockAttempt::Taken)
      return WindowLock(std::move(handle));
    handle.close();
    if (std::chrono::steady_clock::now() >= deadline) {
      return Result<WindowLock>::refused(kSecondWindowText);
    }
    std::this_thread::sleep_for(kRetryPause);
  }
}

namespace {

// Whether a window holds the folder: yes, no, or (nothing) data\3d cannot
// be opened to tell, with the error in `error`.
std::optional<bool> windowHolds(const ProgramFolder& folder, int& error) {
  FolderLockHandle handle = FolderLockHandle::open(windowLockFolder(folder), error);
  if (!handle.isOpen()) {
    if (error == ENOENT) return false;  // no data\3d: no window has started here
    return std::nullopt;
  }
  // Closing the handle at the end releases the shared lock.
  return handle.tryLock(LockMode::Shared, error) == LockAttempt::Busy;
}

}  // namespace

bool WindowLock::heldByWindow(const ProgramFolder& folder) {
  int error = 0;
  return windowHolds(folder, error).value_or(false);
}

Outcome WindowLock::refusalForWriter(const ProgramFolder& folder) {
  int error = 0;
  const std::optional<bool> held = windowHolds(folder, error);
  if (!held) return Outcome::refusal(lockFailureText(windowLockFolder(folder), error));
  if (*held) return Outcome::refusal(kWindowHoldsFolderText);
  return {};
}

std::string lockFailureText(const fs::path& folder, int error) {
  return "无法锁定文件夹 " + platform::utf8Text(folder) + "：" + systemFailureText(error) +
         "。不加锁就可能与其他操作同时改写数据，所以未做任何操作；请检查这个文件夹的权限。";
}

}  // namespace tolvane
