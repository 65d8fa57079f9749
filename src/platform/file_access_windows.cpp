#include <windows.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cwctype>
#include <thread>

#include "platform/file_access.h"
#include "platform/windows_error.h"

namespace tolvane::platform {
namespace fs = std::filesystem;
namespace {

HANDLE handleOf(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// A program file is known by its suffix on Windows.
bool hasProgramSuffix(const fs::path& path) {
  std::wstring suffix = path.extension().native();
  for (wchar_t& c : suffix) c = static_cast<wchar_t>(std::towlower(c));
  constexpr std::array<std::wstring_view, 5> kProgramSuffixes = {L".exe", L".com", L".bat", L".cmd",
                                                                 L".dll"};
  for (const std::wstring_view known : kProgramSuffixes)
    if (suffix == known) return true;
  return false;
}

FileStatus statusOf(DWORD attributes, std::uint64_t size, const fs::path& path) {
  FileStatus result;
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
    result.kind = FileKind::Link;
  else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    result.kind = FileKind::Folder;
  else if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0)
    result.kind = FileKind::Other;
  else
    result.kind = FileKind::Regular;
  result.writable = (attributes & FILE_ATTRIBUTE_READONLY) == 0;
  result.executable = result.kind == FileKind::Regular && hasProgramSuffix(path);
  result.size = size;
  return result;
}

FileStatus failedStatus(int error) {
  FileStatus failed;
  failed.error = error;
  return failed;
}

// Another program (a virus scanner, the search indexer) may hold a file for
// an instant just after it was written; a replacement waits that out.
bool isPassingConflict(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
         error == ERROR_ACCESS_DENIED;
}
constexpr int kMoveAttempts = 20;
constexpr std::chrono::milliseconds kMovePause{25};

}  // namespace

FileStatus fileStatus(const fs::path& path, Links links) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
    return failedStatus(lastWindowsErrorAsErrno());
  const bool link = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  if (link && links == Links::Follow) {
    // The target's own attributes, through the link.
    const HANDLE target = ::CreateFileW(
        path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (target == INVALID_HANDLE_VALUE) return failedStatus(lastWindowsErrorAsErrno());
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = ::GetFileInformationByHandle(target, &information);
    const int error = known ? 0 : lastWindowsErrorAsErrno();
    ::CloseHandle(target);
    if (!known) return failedStatus(error);
    const std::uint64_t size =
        (static_cast<std::uint64_t>(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
    return statusOf(information.dwFileAttributes & ~FILE_ATTRIBUTE_REPARSE_POINT, size, path);
  }
  const std::uint64_t size =
      (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  return statusOf(data.dwFileAttributes, size, path);
}

OpenFile OpenFile::forReading(const fs::path& path, int& error) {
  // Sharing delete lets a writer replace the file while it is being read,
  // as on Linux.
  const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD why = ::GetLastError();
    error = errnoFromWindowsError(why);
    // Windows refuses to open a folder as a file with "access denied"; the
    // user is better told what is really there.
    if (why == ERROR_ACCESS_DENIED) {
      const DWORD attributes = ::GetFileAttributesW(path.c_str());
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        error = EISDIR;
    }
    return OpenFile();
  }
  error = 0;
  return OpenFile(reinterpret_cast<std::intptr_t>(handle));
}

OpenFile OpenFile::createNew(const fs::path& path, int& error) {
  // CREATE_NEW fails on anything at the name, a link included.
  const HANDLE handle =
      ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = lastWindowsErrorAsErrno();
    return OpenFile();
  }
  error = 0;
  return OpenFile(reinterpret_cast<std::intptr_t>(handle));
}

OpenFile& OpenFile::operator=(OpenFile&& other) noexcept {
  if (this != &other) {
    close();
    handle_ = other.handle_;
    other.handle_ = kClosed;
  }
  return *this;
}

FileStatus OpenFile::status() const {
  const HANDLE handle = handleOf(handle_);
  if (::GetFileType(handle) != FILE_TYPE_DISK) {
    FileStatus other;
    other.kind = FileKind::Other;
    return other;
  }
  BY_HANDLE_FILE_INFORMATION information{};
  if (!::GetFileInformationByHandle(handle, &information))
    return failedStatus(lastWindowsErrorAsErrno());
  const std::uint64_t size =
      (static_cast<std::uint64_t>(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
  return statusOf(information.dwFileAttributes & ~FILE_ATTRIBUTE_REPARSE_POINT, size, fs::path());
}

std::ptrdiff_t OpenFile::read(char* buffer, std::size_t size, int& error) {
  DWORD got = 0;
  const DWORD asked = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
  if (!::ReadFile(handleOf(handle_), buffer, asked, &got, nullptr)) {
    error = lastWindowsErrorAsErrno();
    return -1;
  }
  error = 0;
  return static_cast<std::ptrdiff_t>(got);
}

int OpenFile::writeAll(std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD part = bytes.size() > 0x40000000u ? 0x40000000u : static_cast<DWORD>(bytes.size());
    if (!::WriteFile(handleOf(handle_), bytes.data(), part, &written, nullptr))
      return lastWindowsErrorAsErrno();
    bytes.remove_prefix(written);
  }
  return 0;
}

int OpenFile::flushToDisk() {
  return ::FlushFileBuffers(handleOf(handle_)) ? 0 : lastWindowsErrorAsErrno();
}

// A new file takes the permissions of its folder on Windows; a read-only
// file is refused before it is ever rewritten.
int OpenFile::setPermissions(unsigned) { return 0; }

int OpenFile::close() {
  if (handle_ == kClosed) return 0;
  const bool closed = ::CloseHandle(handleOf(handle_));
  handle_ = kClosed;
  return closed ? 0 : lastWindowsErrorAsErrno();
}

int replaceFile(const fs::path& from, const fs::path& to) {
  for (int attempt = 1;; ++attempt) {
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return 0;
    const DWORD error = ::GetLastError();
    if (!isPassingConflict(error) || attempt == kMoveAttempts) {
      // A file held open by another program without leave to replace it
      // answers "access denied"; the user can do something about that.
      if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION) {
        const DWORD attributes = ::GetFileAttributesW(to.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES &&
            (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) == 0)
          return EBUSY;
      }
      return errnoFromWindowsError(error);
    }
    std::this_thread::sleep_for(kMovePause);
  }
}

int moveWithoutReplacing(const fs::path& from, const fs::path& to) {
  for (int attempt = 1;; ++attempt) {
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return 0;
    const DWORD error = ::GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return EEXIST;
    if (!isPassingConflict(error) || attempt == kMoveAttempts) return errnoFromWindowsError(error);
    std::this_thread::sleep_for(kMovePause);
  }
}

int removeFile(const fs::path& path) {
  return ::DeleteFileW(path.c_str()) ? 0 : lastWindowsErrorAsErrno();
}

// Windows has no flush of a whole file system for an ordinary user; each
// file is flushed as it is written instead (kOneFlushCoversFileSystem).
int flushFileSystemOf(const fs::path&) { return 0; }

}  // namespace tolvane::platform
