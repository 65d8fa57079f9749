#include "files/file_batch.h"

#include <algorithm>

#include "files/gbk_text.h"
#include "files/text_file.h"
#include "platform/file_access.h"

namespace tolvane {
namespace fs = std::filesystem;

void TextFileBatch::add(fs::path path, std::string utf8Text, NameRule rule) {
  files_.push_back({std::move(path), std::move(utf8Text), rule});
}

std::vector<WriteResult> TextFileBatch::commit() {
  if (const Outcome refusal = gbkConversionRefusal(); refusal.refused) {
    const std::vector<WriteResult> refused(files_.size(), WriteResult::failure(refusal.message));
    files_.clear();
    return refused;
  }
  // Every temporary written first, by the same rules as a single write...
  std::vector<AtomicFileWrite> writes;
  writes.reserve(files_.size());
  for (const Staged& file : files_) {
    writes.emplace_back(file.path, file.rule);
    // Where the system cannot flush a whole file system at once, each file
    // is flushed as it is written.
    writes.back().write(utf8ToGbk(file.text), !platform::kOneFlushCoversFileSystem);
  }
  // ...then flushed to disk with one call a file system (a flush a file
  // would wait for the disk once a file)...
  std::vector<fs::path> folders;
  for (const AtomicFileWrite& write : writes) {
    if (write.result() &&
        std::find(folders.begin(), folders.end(), write.folder()) == folders.end())
      folders.push_back(write.folder());
  }
  for (const fs::path& folder : folders) {
    const int error = platform::flushFileSystemOf(folder);
    if (error == 0) continue;
    for (AtomicFileWrite& write : writes) {
      if (write.result() && write.folder() == folder) write.fail(error);
    }
  }
  // ...and only then put in place.
  std::vector<WriteResult> results;
  results.reserve(writes.size());
  for (AtomicFileWrite& write : writes) results.push_back(write.commit());
  files_.clear();
  return results;
}

}  // namespace tolvane
