#include "files/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <thread>

#include "files/system_failure.h"

namespace tolvane {
namespace fs = std::filesystem;
namespace {

constexpr std::chrono::milliseconds kRetryPause{20};

int openFolder(const fs::path& folder) {
  return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

fs::path writeLockFolder(const ProgramFolder& folder) { return folder.dataFolder(); }
fs::path windowLockFolder(const ProgramFolder& folder) { return folder.slipFolder(); }

// The write locks this process holds, by folder: the descriptor carrying
// the flock, how often it is held and by which thread.
struct HeldWriteLock {
  int fd = -1;
  int depth = 0;
  std::thread::id owner;
  pid_t process = 0;  // a child made by fork inherits the map, not the lock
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
  const int fd = openFolder(folder.root());
  // A folder that cannot be opened is not busy: the reason is told.
  if (fd < 0) return Result<FolderLock>::refused(lockFailureText(folder.root(), errno));
  // flock belongs to the open file description, so a second tryLock in the
  // same process is refused as well.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return Result<FolderLock>::refused(kBusyText);
    return Result<FolderLock>::refused(lockFailureText(folder.root(), error));
  }
  return FolderLock(fd);
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

Result<WriteLock> WriteLock::acquire(const ProgramFolder& folder,
                                     std::chrono::milliseconds patience) {
  const fs::path key = writeLockFolder(folder);
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (true) {
    {
      std::lock_guard guard(heldMutex());
      HeldWriteLock& held = heldWriteLocks()[key];
      if (held.depth > 0 && held.process != ::getpid()) held = HeldWriteLock{};
      if (held.depth > 0 && held.owner == std::this_thread::get_id()) {
        ++held.depth;
        return WriteLock(key);
      }
      if (held.depth == 0) {
        int fd = openFolder(key);
        if (fd < 0 && errno == ENOENT) {
          // The lock needs its folder; the window makes it at start anyway.
          std::error_code error;
          fs::create_directory(key, error);
          fd = openFolder(key);
        }
        if (fd < 0 && errno == ENOENT) {
          // No data folder even now (its parent is gone): there is nothing
          // another writer could change either, and the writes themselves
          // fail and say why.
          held = HeldWriteLock{-1, 1, std::this_thread::get_id(), ::getpid()};
          return WriteLock(key);
        }
        if (fd < 0) {
          // There but not lockable (no permission to open it, ...): going on
          // unguarded would let two writers lose each other's changes.
          const int error = errno;
          heldWriteLocks().erase(key);
          return Result<WriteLock>::refused(lockFailureText(key, error));
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
          held = HeldWriteLock{fd, 1, std::this_thread::get_id(), ::getpid()};
          return WriteLock(key);
        }
        ::close(fd);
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
  if (found->second.fd >= 0) ::close(found->second.fd);
  heldWriteLocks().erase(found);
}

Result<WindowLock> WindowLock::acquire(const ProgramFolder& folder) {
  // A command-line tool that looks whether a window is there holds a
  // shared lock for an instant; a window holds its exclusive lock for good.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (true) {
    const int fd = openFolder(windowLockFolder(folder));
    if (fd < 0) {
      return Result<WindowLock>::refused(lockFailureText(windowLockFolder(folder), errno));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return WindowLock(fd);
    ::close(fd);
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
  const int fd = openFolder(windowLockFolder(folder));
  if (fd < 0) {
    error = errno;
    if (error == ENOENT) return false;  // no data\3d: no window has started here
    return std::nullopt;
  }
  const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);  // closing releases the shared lock
  return held;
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

WindowLock& WindowLock::operator=(WindowLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

WindowLock::~WindowLock() {
  if (fd_ >= 0) ::close(fd_);
}

std::string lockFailureText(const fs::path& folder, int error) {
  return "无法锁定文件夹 " + folder.string() + "：" + systemFailureText(error) +
         "。不加锁就可能与其他操作同时改写数据，所以未做任何操作；请检查这个文件夹的权限。";
}

}  // namespace tolvane
