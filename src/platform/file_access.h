#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace tolvane::platform {

// The file operations the program's own reading and atomic writing rest on.
// Failures are errno values on every system (Windows' own numbers are
// translated, see windows_error.h), so that one table words them.

enum class FileKind { Missing, Regular, Folder, Link, Other };

struct FileStatus {
  FileKind kind = FileKind::Missing;
  // Why the name could not be looked at: ENOENT when nothing is there, 0
  // when it was looked at.
  int error = 0;
  // Someone may write it: any write permission bit; on Windows not marked
  // read-only.
  bool writable = false;
  // A program file: any execute bit; on Windows a program's file suffix.
  bool executable = false;
  std::uint64_t size = 0;
  // The permission bits a rewrite keeps (none on Windows, where a new file
  // takes its folder's).
  unsigned permissions = 0;
};

enum class Links { Follow, DoNotFollow };

FileStatus fileStatus(const std::filesystem::path& path, Links links);

// One open file, closed when it goes.
class OpenFile {
 public:
  // For reading. A pipe put in a file's place does not hang the open (it is
  // refused afterwards as a non-file); the file may still be replaced or
  // removed by others while it is open.
  static OpenFile forReading(const std::filesystem::path& path, int& error);
  // A new file for writing, made only when nothing is at the name, not even
  // a dangling link: nothing is ever followed or replaced.
  static OpenFile createNew(const std::filesystem::path& path, int& error);

  OpenFile() = default;
  OpenFile(OpenFile&& other) noexcept : handle_(other.handle_) { other.handle_ = kClosed; }
  OpenFile& operator=(OpenFile&& other) noexcept;
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() { close(); }

  bool isOpen() const { return handle_ != kClosed; }
  FileStatus status() const;
  // The bytes read into buffer: 0 at the end, -1 with error set.
  std::ptrdiff_t read(char* buffer, std::size_t size, int& error);
  // 0, or the error that stopped the write.
  int writeAll(std::string_view bytes);
  int flushToDisk();
  int setPermissions(unsigned permissions);
  // 0, or the error a delayed write reports at the close.
  int close();

 private:
  static constexpr std::intptr_t kClosed = -1;
  explicit OpenFile(std::intptr_t handle) : handle_(handle) {}
  std::intptr_t handle_ = kClosed;  // a descriptor, or a Windows HANDLE
};

// Puts `from` in place of `to` in one step: a reader sees the old file or
// the new one, never a mix. 0 or the error.
int replaceFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Puts `from` at `to` only when nothing (a file, a link, even a dangling
// one) is at `to`: EEXIST when something is.
int moveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

int removeFile(const std::filesystem::path& path);

// Forces everything written to the file system holding the folder to the
// disk with one call (syncfs). Where the system has no such call
// (kOneFlushCoversFileSystem false) it does nothing, and writers flush each
// file themselves.
int flushFileSystemOf(const std::filesystem::path& folder);
#ifdef _WIN32
inline constexpr bool kOneFlushCoversFileSystem = false;
#else
inline constexpr bool kOneFlushCoversFileSystem = true;
#endif

}  // namespace tolvane::platform
