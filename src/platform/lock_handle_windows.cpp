#include <windows.h>

#include <cerrno>

#include "platform/lock_handle.h"
#include "platform/utf8_path.h"
#include "platform/windows_error.h"

namespace tolvane::platform {

FolderLockHandle FolderLockHandle::open(const std::filesystem::path& folder, int& error) {
  const std::filesystem::path file = folder / pathFromUtf8(kLockFileName);
  // Every sharing is allowed: only the byte lock below excludes anyone.
  HANDLE handle = ::CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
  if (handle == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_ACCESS_DENIED) {
    // A folder the user may only read still tells whether it is locked,
    // through a lock file that is already there.
    handle = ::CreateFileW(file.c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_HIDDEN, nullptr);
  }
  if (handle == INVALID_HANDLE_VALUE) {
    error = lastWindowsErrorAsErrno();
    return FolderLockHandle();
  }
  error = 0;
  return FolderLockHandle(reinterpret_cast<std::intptr_t>(handle));
}

FolderLockHandle::Attempt FolderLockHandle::tryLock(Mode mode, int& error) {
  OVERLAPPED at{};
  const DWORD flags =
      LOCKFILE_FAIL_IMMEDIATELY | (mode == Mode::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
  // One byte past the (empty) file's end: locks may lie beyond it.
  if (::LockFileEx(reinterpret_cast<HANDLE>(handle_), flags, 0, 1, 0, &at)) {
    error = 0;
    return Attempt::Taken;
  }
  const DWORD why = ::GetLastError();
  error = errnoFromWindowsError(why);
  return why == ERROR_LOCK_VIOLATION || why == ERROR_IO_PENDING ? Attempt::Busy : Attempt::Failed;
}

FolderLockHandle& FolderLockHandle::operator=(FolderLockHandle&& other) noexcept {
  if (this != &other) {
    close();
    handle_ = other.handle_;
    other.handle_ = kClosed;
  }
  return *this;
}

void FolderLockHandle::close() {
  // Closing the handle releases its locks.
  if (handle_ != kClosed) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
  handle_ = kClosed;
}

}  // namespace tolvane::platform
