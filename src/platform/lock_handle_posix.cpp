/*
 * Locks a folder by opening the directory itself and putting a flock on that descriptor, so no
 * lock file is made. open gives the handle, tryLock then asks without waiting, and close or a move
 * assignment gives the descriptor up.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/lock_handle.h"

namespace tolvane::platform {

FolderLockHandle FolderLockHandle::open(const std::filesystem::path& folder, int& error) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  error = fd < 0 ? errno : 0;
  return fd < 0 ? FolderLockHandle() : FolderLockHandle(fd);
}

FolderLockHandle::Attempt FolderLockHandle::tryLock(Mode mode, int& error) {
  // flock belongs to the open file description: a second handle of this
  // process is refused like any other.
  const int operation = (mode == Mode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
  if (::flock(static_cast<int>(handle_), operation) == 0) {
    error = 0;
    return Attempt::Taken;
  }
  error = errno;
  return error == EWOULDBLOCK ? Attempt::Busy : Attempt::Failed;
}

FolderLockHandle& FolderLockHandle::operator=(FolderLockHandle&& other) noexcept {
  // Without this check a self-assignment would close the descriptor and lose its number.
  if (this != &other) {
    close();
    handle_ = other.handle_;
    other.handle_ = kClosed;
  }
  return *this;
}

void FolderLockHandle::close() {
  if (handle_ != kClosed) ::close(static_cast<int>(handle_));
  handle_ = kClosed;
}

}  // namespace tolvane::platform
