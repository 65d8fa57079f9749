#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "files/text_file.h"
#include "files/write_result.h"

namespace tolvane {

// Replaces many files at once, each as writeTextFileAtomically does and by
// the same rules (see AtomicFileWrite), but with every temporary written
// first and one flush of the file system for all of them (syncfs), where a
// flush after each file would wait for the disk once a file. Used where one
// command writes hundreds of slip files.
class TextFileBatch {
 public:
  // Stages a file's UTF-8 text (CR LF line ends are the caller's).
  void add(std::filesystem::path path, std::string utf8Text, NameRule rule = NameRule::FollowLink);
  size_t size() const { return files_.size(); }

  // Writes every staged file; one result per file in the order added. A
  // file that fails (read-only, a folder in its place, a full disk, ...)
  // leaves its old content and no temporary behind.
  std::vector<WriteResult> commit();

 private:
  struct Staged {
    std::filesystem::path path;
    std::string text;
    NameRule rule;
  };
  std::vector<Staged> files_;
};

}  // namespace tolvane
