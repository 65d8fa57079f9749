/*
 * Unpacks an archive holding exactly one regular file, calling libarchive through a table of
 * functions bound at run time. DecompFile gets that table, opens a reader, walks the entry headers
 * and lets readMember collect the file's bytes in memory. The output is written only after the
 * walk has reached the end of the archive, so a failure on the way leaves the output path
 * untouched.
 */
#include "net/decompression.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <memory>
#include <string>

#include "files/text_file.h"
#include "net/lazy_library.h"
#include "runtime_libraries.h"

namespace tolvane {
namespace {

// Each function declared here needs a matching bind in libarchive(), under the same platform
// condition, before it can be called through the table.
struct ArchiveApi {
  TOLVANE_LIBRARY_FUNCTION(archive_read_new);
  TOLVANE_LIBRARY_FUNCTION(archive_read_support_filter_all);
  TOLVANE_LIBRARY_FUNCTION(archive_read_support_format_all);
#ifdef _WIN32
  // Windows names go in UTF-16: the narrow call would read them in the
  // ANSI code page.
  TOLVANE_LIBRARY_FUNCTION(archive_read_open_filename_w);
#else
  TOLVANE_LIBRARY_FUNCTION(archive_read_open_filename);
#endif
  TOLVANE_LIBRARY_FUNCTION(archive_read_next_header);
  TOLVANE_LIBRARY_FUNCTION(archive_read_data);
  TOLVANE_LIBRARY_FUNCTION(archive_read_free);
  TOLVANE_LIBRARY_FUNCTION(archive_entry_filetype);
  TOLVANE_LIBRARY_FUNCTION(archive_entry_size_is_set);
  TOLVANE_LIBRARY_FUNCTION(archive_entry_size);
};

const LoadedLibrary<ArchiveApi>& libarchive() {
  return loadLibraryOnce<ArchiveApi>(kArchiveLibrary, "解压缩",
                                     [](LibrarySymbols& symbols, ArchiveApi& api) {
                                       TOLVANE_BIND(symbols, api, archive_read_new);
                                       TOLVANE_BIND(symbols, api, archive_read_support_filter_all);
                                       TOLVANE_BIND(symbols, api, archive_read_support_format_all);
#ifdef _WIN32
                                       TOLVANE_BIND(symbols, api, archive_read_open_filename_w);
#else
                                       TOLVANE_BIND(symbols, api, archive_read_open_filename);
#endif
                                       TOLVANE_BIND(symbols, api, archive_read_next_header);
                                       TOLVANE_BIND(symbols, api, archive_read_data);
                                       TOLVANE_BIND(symbols, api, archive_read_free);
                                       TOLVANE_BIND(symbols, api, archive_entry_filetype);
                                       TOLVANE_BIND(symbols, api, archive_entry_size_is_set);
                                       TOLVANE_BIND(symbols, api, archive_entry_size);
                                     });
}

// The free function is reached through the table too, so the closer carries a pointer to it, and
// the table must outlive every reader. unique_ptr does not call the closer for a null reader.
struct ArchiveCloser {
  const ArchiveApi* api;
  void operator()(archive* reader) const { api->archive_read_free(reader); }
};
using ArchiveReader = std::unique_ptr<archive, ArchiveCloser>;

// Returns an empty reader both when none can be allocated and when the input cannot be opened;
// DecompFile reports either as kNotAnArchive.
ArchiveReader openArchive(const ArchiveApi& api, const std::filesystem::path& input) {
  ArchiveReader reader(api.archive_read_new(), ArchiveCloser{&api});
  if (!reader) return ArchiveReader(nullptr, ArchiveCloser{&api});
  api.archive_read_support_filter_all(reader.get());
  // Real archive formats only: the "raw" format would take any file, an
  // error page included, for a compressed file.
  api.archive_read_support_format_all(reader.get());
#ifdef _WIN32
  const int opened = api.archive_read_open_filename_w(reader.get(), input.c_str(), 64 * 1024);
#else
  const int opened = api.archive_read_open_filename(reader.get(), input.c_str(), 64 * 1024);
#endif
  if (opened != ARCHIVE_OK) reader.reset();
  return reader;
}

// Appends the current entry's data to `data` in pieces of up to 64 KiB. A declared size of 0
// stands for unknown or empty and turns progress off, which also avoids dividing by zero.
int readMember(const ArchiveApi& api, archive* reader, int64_t declaredSize, std::string& data,
               const std::function<int(int)>& progress) {
  char buffer[64 * 1024];
  for (;;) {
    const la_ssize_t got = api.archive_read_data(reader, buffer, sizeof buffer);
    if (got == 0) return decomp_result::kOk;
    // Every negative status ends the read, warnings included, so doubtful data is never written
    // out.
    if (got < 0) return decomp_result::kCorrupt;
    // Checked before appending and on the bytes really unpacked, because the declared size may be
    // absent or wrong.
    if (data.size() + static_cast<size_t>(got) > kMaxUnpackedBytes) return decomp_result::kTooLarge;
    data.append(buffer, static_cast<size_t>(got));
    // With 3 MB of a declared 12 MB read this reports 25. The cap at 100 covers data that runs
    // past its declared size.
    if (progress && declaredSize > 0)
      progress(static_cast<int>(
          std::min<int64_t>(100, static_cast<int64_t>(data.size()) * 100 / declaredSize)));
  }
}

}  // namespace

Outcome decompressionUnavailable() {
  const auto& loaded = libarchive();
  if (loaded.api) return {};
  return Outcome::refusal(loaded.failure);
}

int DecompFile(const std::filesystem::path& output, const std::filesystem::path& input,
               const std::function<int(int)>& progress) {
  const auto& api = libarchive().api;
  if (!api) return decomp_result::kUnavailable;
  ArchiveReader reader = openArchive(*api, input);
  if (!reader) return decomp_result::kNotAnArchive;

  std::string data;
  int files = 0;
  archive_entry* entry = nullptr;
  for (;;) {
    const int status = api->archive_read_next_header(reader.get(), &entry);
    if (status == ARCHIVE_EOF) break;
    // A warning still leaves a usable header. Any other failure means no archive if no regular
    // file was seen yet, and a damaged one afterwards.
    if (status != ARCHIVE_OK && status != ARCHIVE_WARN)
      return files == 0 ? decomp_result::kNotAnArchive : decomp_result::kCorrupt;
    if (api->archive_entry_filetype(entry) != AE_IFREG) continue;  // folders, links
    // A second regular file ends the call before its data is read, and the first one's bytes are
    // dropped with `data`.
    if (++files > 1) return decomp_result::kNotOneFile;
    const int64_t declaredSize =
        api->archive_entry_size_is_set(entry) ? api->archive_entry_size(entry) : 0;
    // Refuses early, before unpacking anything, when the header already admits to more than the
    // limit.
    if (declaredSize > static_cast<int64_t>(kMaxUnpackedBytes)) return decomp_result::kTooLarge;
    const int read = readMember(*api, reader.get(), declaredSize, data, progress);
    if (read != decomp_result::kOk) return read;
  }
  // A second file has already returned above, so this catches an archive with no regular file,
  // such as one of folders only.
  if (files != 1) return decomp_result::kNotOneFile;
  if (!writeFileBytesAtomically(output, data)) return decomp_result::kWriteFailed;
  // readMember reports nothing when the size is unknown or zero, so the final 100 is sent here,
  // once the output is written.
  if (progress) progress(100);
  return decomp_result::kOk;
}

}  // namespace tolvane
