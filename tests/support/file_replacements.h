#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace tolvane::testing {

// Counts how often a file of a folder is put in place (renamed to or
// written and closed) while it is watched: an atomic write shows as one.
class FileReplacements {
 public:
  FileReplacements(const std::filesystem::path& folder, std::string name)
      : name_(std::move(name)), descriptor_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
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
      const ssize_t got = ::read(descriptor_, buffer, sizeof buffer);
      if (got <= 0) break;
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0 && name_ == event->name) ++replacements;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return replacements;
  }

 private:
  std::string name_;
  int descriptor_;
};

}  // namespace tolvane::testing
