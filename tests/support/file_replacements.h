/*
 * Watches one folder through the system's own change notices and counts those that name a given
 * file. There are two classes of the same shape, one on ReadDirectoryChangesW and one on inotify.
 * Watching starts in the constructor, so the object must exist before the writes it is to count.
 * Each count() uses up the notices it reads, and the next one starts from zero.
 */
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/inotify.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <string>

#include "platform/utf8_path.h"

namespace tolvane::testing {

// Counts how often a file of a folder is put in place (renamed to or
// written and closed; on Windows renamed to or made) while it is watched: an
// atomic write shows as one.
#ifdef _WIN32
class FileReplacements {
 public:
  FileReplacements(const std::filesystem::path& folder, const std::string& name)
      : name_(platform::wideFromUtf8(name)),
        folder_(::CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED,
                              nullptr)) {
    // A manual-reset event: it stays set after the wait, until count() resets it before asking
    // again.
    overlapped_.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (folder_ != INVALID_HANDLE_VALUE) asked_ = ask();
  }
  ~FileReplacements() {
    if (folder_ != INVALID_HANDLE_VALUE) {
      ::CancelIo(folder_);
      DWORD ignored = 0;
      // A cancelled read still owns the buffer and the OVERLAPPED until it completes, so wait for
      // that before the members go away.
      if (asked_) ::GetOverlappedResult(folder_, &overlapped_, &ignored, TRUE);
      ::CloseHandle(folder_);
    }
    ::CloseHandle(overlapped_.hEvent);
  }
  FileReplacements(const FileReplacements&) = delete;
  FileReplacements& operator=(const FileReplacements&) = delete;

  bool watching() const { return asked_; }

  // The replacements since the last call. The system tells of a change a
  // moment after it: the count waits until it has been quiet for a while.
  int count() {
    int replacements = 0;
    // Each pass handles one completed read; the loop ends when nothing has arrived for kQuiet.
    while (asked_ && ::WaitForSingleObject(overlapped_.hEvent, kQuiet) == WAIT_OBJECT_0) {
      DWORD got = 0;
      if (!::GetOverlappedResult(folder_, &overlapped_, &got, FALSE)) break;
      // Records are chained by byte offsets, with 0 marking the last. A read that completes with
      // no bytes has no records to walk.
      for (DWORD at = 0; got > 0;) {
        const auto* event = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(buffer_ + at);
        // The name has no terminator and its length is in bytes, hence the division.
        const std::wstring_view named(event->FileName, event->FileNameLength / sizeof(wchar_t));
        if ((event->Action == FILE_ACTION_RENAMED_NEW_NAME || event->Action == FILE_ACTION_ADDED) &&
            named == name_)
          ++replacements;
        if (event->NextEntryOffset == 0) break;
        at += event->NextEntryOffset;
      }
      ::ResetEvent(overlapped_.hEvent);
      // One request yields one batch, so it must be made again for later changes to be reported.
      asked_ = ask();
    }
    return replacements;
  }

 private:
  static constexpr DWORD kQuiet = 300;  // milliseconds

  bool ask() {
    return ::ReadDirectoryChangesW(folder_, buffer_, sizeof buffer_, FALSE,
                                   FILE_NOTIFY_CHANGE_FILE_NAME, nullptr, &overlapped_, nullptr);
  }

  std::wstring name_;
  HANDLE folder_;
  OVERLAPPED overlapped_{};
  bool asked_ = false;
  // The system fills this while a request is pending, so the object must stay where it is; the
  // records need DWORD alignment.
  alignas(DWORD) char buffer_[64 * 1024];
};
#else
class FileReplacements {
 public:
  FileReplacements(const std::filesystem::path& folder, std::string name)
      : name_(std::move(name)), descriptor_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    // A temporary file written under another name and then renamed counts once: its close carries
    // the other name, and the move carries the watched one.
    if (descriptor_ >= 0)
      ::inotify_add_watch(descriptor_, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
  }
  ~FileReplacements() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  FileReplacements(const FileReplacements&) = delete;
  FileReplacements& operator=(const FileReplacements&) = delete;

  bool watching() const { return descriptor_ >= 0; }

  // The replacements since the last call.
  int count() {
    int replacements = 0;
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
      // The descriptor is non-blocking, so an empty queue ends the loop instead of waiting for a
      // change.
      const ssize_t got = ::read(descriptor_, buffer, sizeof buffer);
      if (got <= 0) break;
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0 && name_ == event->name) ++replacements;
        // Records vary in length: `len` covers the name with its NUL padding, so the step is the
        // fixed part plus `len`.
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return replacements;
  }

 private:
  std::string name_;
  int descriptor_;
};
#endif

}  // namespace tolvane::testing
