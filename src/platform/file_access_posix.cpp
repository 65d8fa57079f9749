/*
 * Carries out the file operations directly on system calls and hands each failure back as its
 * errno value. An open descriptor belongs to one OpenFile at a time, which passes it on by move
 * and closes it at the end. New content is written, flushed and closed through such an object, and
 * the path functions can then put the finished file at its final name.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/file_access.h"

namespace tolvane::platform {
namespace fs = std::filesystem;
namespace {

FileStatus statusOf(const struct stat& status) {
  FileStatus result;
  if (S_ISLNK(status.st_mode))
    result.kind = FileKind::Link;
  else if (S_ISDIR(status.st_mode))
    result.kind = FileKind::Folder;
  else if (S_ISREG(status.st_mode))
    result.kind = FileKind::Regular;
  else
    result.kind = FileKind::Other;
  // The masks cover owner, group and others together, so a set bit does not prove that this
  // process has the right.
  result.writable = (status.st_mode & 0222) != 0;
  // Folders carry execute bits too, for searching them, so the kind is checked first.
  result.executable = result.kind == FileKind::Regular && (status.st_mode & 0111) != 0;
  result.size = status.st_size > 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
  result.permissions = status.st_mode & 07777;
  return result;
}

int descriptorOf(std::intptr_t handle) { return static_cast<int>(handle); }

}  // namespace

FileStatus fileStatus(const fs::path& path, Links links) {
  struct stat status {};
  const int looked =
      links == Links::Follow ? ::stat(path.c_str(), &status) : ::lstat(path.c_str(), &status);
  if (looked != 0) {
    FileStatus missing;
    // The kind stays Missing for every failure; only the error tells an absent name (ENOENT) from
    // one that may not be reached (EACCES).
    missing.error = errno;
    return missing;
  }
  return statusOf(status);
}

OpenFile OpenFile::forReading(const fs::path& path, int& error) {
  // Without O_NONBLOCK, opening a FIFO that has no writer would wait for one.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  error = descriptor < 0 ? errno : 0;
  return descriptor < 0 ? OpenFile() : OpenFile(descriptor);
}

OpenFile OpenFile::createNew(const fs::path& path, int& error) {
  // O_EXCL also refuses a link at the name, dangling or not.
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  error = descriptor < 0 ? errno : 0;
  return descriptor < 0 ? OpenFile() : OpenFile(descriptor);
}

OpenFile& OpenFile::operator=(OpenFile&& other) noexcept {
  // A move onto itself must not close the file it is meant to keep.
  if (this != &other) {
    close();
    handle_ = other.handle_;
    other.handle_ = kClosed;
  }
  return *this;
}

FileStatus OpenFile::status() const {
  struct stat status {};
  if (::fstat(descriptorOf(handle_), &status) != 0) {
    FileStatus failed;
    failed.error = errno;
    return failed;
  }
  return statusOf(status);
}

std::ptrdiff_t OpenFile::read(char* buffer, std::size_t size, int& error) {
  while (true) {
    const ssize_t got = ::read(descriptorOf(handle_), buffer, size);
    // A signal that arrives before any byte was read is no failure, so the read starts again.
    if (got < 0 && errno == EINTR) continue;
    error = got < 0 ? errno : 0;
    return got;
  }
}

int OpenFile::writeAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptorOf(handle_), bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // A write may take only part: when 4 of 10 bytes went out, the next round offers the last 6.
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return 0;
}

int OpenFile::flushToDisk() { return ::fsync(descriptorOf(handle_)) == 0 ? 0 : errno; }

// fchmod is not narrowed by the umask, unlike the mode given to open when the file was made.
int OpenFile::setPermissions(unsigned permissions) {
  return ::fchmod(descriptorOf(handle_), static_cast<mode_t>(permissions)) == 0 ? 0 : errno;
}

int OpenFile::close() {
  if (handle_ == kClosed) return 0;
  const int closed = ::close(descriptorOf(handle_));
  // Marked closed even after an error: Linux has freed the descriptor by then, and a second close
  // could hit a file that reused its number.
  handle_ = kClosed;
  return closed == 0 ? 0 : errno;
}

int replaceFile(const fs::path& from, const fs::path& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int moveWithoutReplacing(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // File systems without a no-replace rename get the same from a hard link,
  // which never replaces.
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
  // link answers EEXIST when the name is taken, just as the rename does; for a moment both names
  // lead to the file.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

int removeFile(const fs::path& path) { return ::unlink(path.c_str()) == 0 ? 0 : errno; }

int flushFileSystemOf(const fs::path& folder) {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return errno;
  // The result is stored before the close below can overwrite errno.
  const int flushed = ::syncfs(descriptor) == 0 ? 0 : errno;
  ::close(descriptor);
  return flushed;
}

}  // namespace tolvane::platform
