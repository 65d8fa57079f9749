/*
 * Builds small archives in memory with libarchive, so that tests need no archive files on disk.
 * The kind picks the format, then each name and its bytes become a regular file entry, and the
 * finished bytes are returned as a string. The order of calls matters: format, open, entries,
 * close, trim.
 */
#include "support/archive_maker.h"

#include <archive.h>
#include <archive_entry.h>

#include <stdexcept>

namespace tolvane::testing {

std::string makeArchive(ArchiveKind kind,
                        const std::vector<std::pair<std::string, std::string>>& members) {
  archive* writer = archive_write_new();
  switch (kind) {
    case ArchiveKind::Zip:
      archive_write_set_format_zip(writer);
      break;
    case ArchiveKind::SevenZip:
      archive_write_set_format_7zip(writer);
      break;
    case ArchiveKind::TarGz:
      archive_write_set_format_pax_restricted(writer);
      archive_write_add_filter_gzip(writer);
      break;
  }
  // libarchive writes straight into this string and cannot grow it, so its full size is settled
  // before the open: 1 MiB, 64 bytes a member and twice the contents.
  std::string buffer(1024 * 1024 + 64 * members.size(), '\0');
  for (const auto& member : members) buffer.resize(buffer.size() + member.second.size() * 2);
  size_t used = 0;
  if (archive_write_open_memory(writer, buffer.data(), buffer.size(), &used) != ARCHIVE_OK)
    throw std::runtime_error(archive_error_string(writer));
  for (const auto& [name, bytes] : members) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, name.c_str());
    // The size goes in before the header is written, as libarchive takes the entry's data length
    // from it.
    archive_entry_set_size(entry, static_cast<la_int64_t>(bytes.size()));
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_write_header(writer, entry);
    archive_write_data(writer, bytes.data(), bytes.size());
    archive_entry_free(entry);
  }
  archive_write_close(writer);
  archive_write_free(writer);
  // Trimmed after the close, which still writes the archive's end and moves `used`.
  buffer.resize(used);
  return buffer;
}

}  // namespace tolvane::testing
