#include "files/file_batch.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "files/gbk_text.h"
#include "files/text_file.h"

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
    writes.back().write(utf8ToGbk(file.text), false);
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
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool flushed = descriptor >= 0 && ::syncfs(descriptor) == 0;
    const int error = errno;
    if (descriptor >= 0) ::close(descriptor);
    if (flushed) continue;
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
