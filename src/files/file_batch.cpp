#include "files/file_batch.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

#include "files/gbk_text.h"

namespace tolvane {
namespace fs = std::filesystem;

namespace {

std::string systemError(const std::string& what, const fs::path& path, int error) {
  return what + " " + path.string() + ": " + std::strerror(error);
}

bool writeAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

}  // namespace

void TextFileBatch::add(fs::path path, std::string utf8Text) {
  files_.push_back({std::move(path), std::move(utf8Text)});
}

std::vector<WriteResult> TextFileBatch::commit() {
  std::vector<WriteResult> results(files_.size(), WriteResult::success());
  std::vector<fs::path> temporaries(files_.size());
  std::vector<int> descriptors(files_.size(), -1);
  std::random_device device;
  const auto fail = [&](size_t i, const std::string& what, int error) {
    results[i] = WriteResult::failure(systemError(what, files_[i].path, error));
    if (descriptors[i] >= 0) ::close(descriptors[i]);
    descriptors[i] = -1;
    if (!temporaries[i].empty()) ::unlink(temporaries[i].c_str());
    temporaries[i].clear();
  };

  // Every temporary written first...
  for (size_t i = 0; i < files_.size(); ++i) {
    const fs::path& path = files_[i].path;
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    temporaries[i] = folder / ("." + path.filename().string() + ".tmp" + std::to_string(device()));
    descriptors[i] = ::open(temporaries[i].c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptors[i] < 0) {
      const int error = errno;
      temporaries[i].clear();
      fail(i, "cannot write", error);
      continue;
    }
    if (!writeAll(descriptors[i], utf8ToGbk(files_[i].text))) fail(i, "cannot write", errno);
  }
  // ...then flushed to disk with one call a file system (a flush a file
  // would wait for the disk once a file)...
  std::vector<fs::path> folders;
  for (size_t i = 0; i < files_.size(); ++i) {
    if (descriptors[i] < 0) continue;
    const int closed = ::close(descriptors[i]);
    descriptors[i] = -1;
    if (closed != 0) {
      fail(i, "cannot write", errno);
      continue;
    }
    const fs::path folder = temporaries[i].parent_path();
    if (std::find(folders.begin(), folders.end(), folder) == folders.end())
      folders.push_back(folder);
  }
  for (const fs::path& folder : folders) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool flushed = descriptor >= 0 && ::syncfs(descriptor) == 0;
    const int error = errno;
    if (descriptor >= 0) ::close(descriptor);
    if (flushed) continue;
    for (size_t i = 0; i < files_.size(); ++i) {
      if (!temporaries[i].empty() && temporaries[i].parent_path() == folder) {
        fail(i, "cannot write", error);
      }
    }
  }
  // ...and only then put in place.
  for (size_t i = 0; i < files_.size(); ++i) {
    if (temporaries[i].empty()) continue;
    if (::rename(temporaries[i].c_str(), files_[i].path.c_str()) != 0) {
      fail(i, "cannot replace", errno);
    }
  }
  files_.clear();
  return results;
}

}  // namespace tolvane
