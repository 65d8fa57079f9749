#pragma once

#include <cstdint>
#include <filesystem>

namespace tolvane::platform {

// An advisory lock that belongs to one folder. The system releases it when
// the handle closes or the process ends, however it ends. A second handle on
// the same folder, even in the same process, is refused while the first one
// holds it exclusively.
//
// On Linux the lock (flock) sits on the folder itself. Windows cannot lock a
// folder, so the lock (LockFileEx) sits on a hidden, empty file in it,
// kLockFileName, which stays there.
class FolderLockHandle {
 public:
  // Opens what the folder's lock sits on; error is ENOENT when the folder
  // is missing, else why it cannot be opened.
  static FolderLockHandle open(const std::filesystem::path& folder, int& error);

  enum class Mode { Exclusive, Shared };
  enum class Attempt { Taken, Busy, Failed };
  // Takes the lock without waiting; Busy when another handle holds it.
  Attempt tryLock(Mode mode, int& error);

  FolderLockHandle() = default;
  FolderLockHandle(FolderLockHandle&& other) noexcept : handle_(other.handle_) {
    other.handle_ = kClosed;
  }
  FolderLockHandle& operator=(FolderLockHandle&& other) noexcept;
  FolderLockHandle(const FolderLockHandle&) = delete;
  FolderLockHandle& operator=(const FolderLockHandle&) = delete;
  ~FolderLockHandle() { close(); }

  bool isOpen() const { return handle_ != kClosed; }
  // Releases the lock.
  void close();

 private:
  static constexpr std::intptr_t kClosed = -1;
  explicit FolderLockHandle(std::intptr_t handle) : handle_(handle) {}
  std::intptr_t handle_ = kClosed;
};

// The name of the lock file on Windows; empty where the folder itself is
// locked. Copies of a folder leave it out.
#ifdef _WIN32
inline constexpr const char* kLockFileName = ".3dtolvane-lock";
#else
inline constexpr const char* kLockFileName = "";
#endif

}  // namespace tolvane::platform
