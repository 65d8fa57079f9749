#include "net/decompression.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <memory>
#include <string>

#include "files/text_file.h"

namespace tolvane {
namespace {

struct ArchiveCloser {
  void operator()(archive* reader) const { archive_read_free(reader); }
};
using ArchiveReader = std::unique_ptr<archive, ArchiveCloser>;

ArchiveReader openArchive(const std::filesystem::path& input) {
  ArchiveReader reader(archive_read_new());
  if (!reader) return nullptr;
  archive_read_support_filter_all(reader.get());
  // Real archive formats only: the "raw" format would take any file, an
  // error page included, for a compressed file.
  archive_read_support_format_all(reader.get());
  if (archive_read_open_filename(reader.get(), input.c_str(), 64 * 1024) != ARCHIVE_OK)
    return nullptr;
  return reader;
}

int readMember(archive* reader, int64_t declaredSize, std::string& data,
               const std::function<int(int)>& progress) {
  char buffer[64 * 1024];
  for (;;) {
    const la_ssize_t got = archive_read_data(reader, buffer, sizeof buffer);
    if (got == 0) return decomp_result::kOk;
    if (got < 0) return decomp_result::kCorrupt;
    if (data.size() + static_cast<size_t>(got) > kMaxUnpackedBytes) return decomp_result::kTooLarge;
    data.append(buffer, static_cast<size_t>(got));
    if (progress && declaredSize > 0)
      progress(static_cast<int>(
          std::min<int64_t>(100, static_cast<int64_t>(data.size()) * 100 / declaredSize)));
  }
}

}  // namespace

int DecompFile(const std::filesystem::path& output, const std::filesystem::path& input,
               const std::function<int(int)>& progress) {
  ArchiveReader reader = openArchive(input);
  if (!reader) return decomp_result::kNotAnArchive;

  std::string data;
  int files = 0;
  archive_entry* entry = nullptr;
  for (;;) {
    const int status = archive_read_next_header(reader.get(), &entry);
    if (status == ARCHIVE_EOF) break;
    if (status != ARCHIVE_OK && status != ARCHIVE_WARN)
      return files == 0 ? decomp_result::kNotAnArchive : decomp_result::kCorrupt;
    if (archive_entry_filetype(entry) != AE_IFREG) continue;  // folders, links
    if (++files > 1) return decomp_result::kNotOneFile;
    const int64_t declaredSize = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : 0;
    if (declaredSize > static_cast<int64_t>(kMaxUnpackedBytes)) return decomp_result::kTooLarge;
    const int read = readMember(reader.get(), declaredSize, data, progress);
    if (read != decomp_result::kOk) return read;
  }
  if (files != 1) return decomp_result::kNotOneFile;
  if (!writeFileBytesAtomically(output, data)) return decomp_result::kWriteFailed;
  if (progress) progress(100);
  return decomp_result::kOk;
}

}  // namespace tolvane
