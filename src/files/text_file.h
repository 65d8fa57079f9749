#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/read_result.h"
#include "files/write_result.h"
#include "platform/file_access.h"

namespace tolvane {

inline constexpr std::string_view kCrLf = "\r\n";

// The raw bytes of a file; a missing file reads as missing, anything else
// that stops the read (a folder in its place, no permission, an I/O error)
// as a failure with a Chinese message.
ReadResult readFileBytesChecked(const std::filesystem::path& path);

// As above, decoded from GBK to valid UTF-8.
ReadResult readTextFile(const std::filesystem::path& path);

// The raw bytes of a file, or nothing when it is missing or unreadable.
std::optional<std::string> readFileBytes(const std::filesystem::path& path);

// The whole file decoded from GBK to UTF-8; empty when missing or unreadable.
// Only for files that are shown, never for files that are changed and
// written back (use readTextFile there).
std::string readWholeFile(const std::filesystem::path& path);

// Replaces the file with the given bytes: they go to a temporary file in the
// same folder, are flushed to disk and then renamed over the old file, so a
// crash or a full disk never leaves a half-written file behind.
//
// A file whose mode allows nobody to write is refused (it is read-only on
// purpose); a rewrite keeps the file's mode; a symbolic link is written
// through to its target, atomically in the target's folder. Temporaries
// that a killed write left in a program folder (allowTemporarySweepIn)
// before this process started are removed the first time the process writes
// there; no other folder is ever swept.
//
// With NameRule::OwnFileOnly (files the program names and makes itself in
// its folder, such as slips) a symbolic link at the name is refused instead
// of followed, and a new file is put in place without replacing anything
// that appeared at its name meanwhile (a link planted between the look and
// the write): nothing is ever written outside the folder through such a
// name.
enum class NameRule { FollowLink, OwnFileOnly };
WriteResult writeFileBytesAtomically(const std::filesystem::path& path, std::string_view bytes,
                                     NameRule rule = NameRule::FollowLink);

// Lets writes sweep the folder and every folder below it of stale
// temporaries (ProgramFolder allows its root when it is made).
void allowTemporarySweepIn(const std::filesystem::path& programFolder);

// The same replacement in its steps, for a writer that stages many files and
// flushes them to disk together (TextFileBatch); writeFileBytesAtomically is
// these steps for one file. Preparing applies every rule above (a read-only
// file, a folder or other non-file in place refused; a link followed to its
// target; the file's mode kept; stale temporaries swept) and creates the
// temporary. A write that is not committed removes its temporary when it
// ends; after the first failed step every later one fails alike.
class AtomicFileWrite {
 public:
  explicit AtomicFileWrite(const std::filesystem::path& path, NameRule rule = NameRule::FollowLink);
  ~AtomicFileWrite();
  AtomicFileWrite(AtomicFileWrite&& other) noexcept;
  AtomicFileWrite(const AtomicFileWrite&) = delete;
  AtomicFileWrite& operator=(const AtomicFileWrite&) = delete;
  AtomicFileWrite& operator=(AtomicFileWrite&&) = delete;

  // How the write stands: success so far, or the first failure.
  const WriteResult& result() const { return result_; }
  // The folder the file really lives in (a link's target's folder).
  std::filesystem::path folder() const;

  // More bytes into the temporary, which stays open: a large file can be
  // written in parts without being held whole in memory.
  const WriteResult& append(std::string_view bytes);
  // The bytes into the temporary, which is then closed; with flushToDisk
  // they are forced to the disk first (a batch flushes the file system once
  // for all its files instead).
  const WriteResult& write(std::string_view bytes, bool flushToDisk);
  // The temporary renamed over the file.
  const WriteResult& commit();
  // Gives up with the system's error: the temporary is removed.
  void fail(int error);

 private:
  void removeTemporary();

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  bool creating_ = false;  // a new file that must not replace anything
  platform::OpenFile file_;
  WriteResult result_;
};

// As above, with UTF-8 text encoded to GBK. Line ends are the caller's: pass
// text that already uses CR LF.
WriteResult writeTextFileAtomically(const std::filesystem::path& path, std::string_view utf8Text,
                                    NameRule rule = NameRule::FollowLink);

// Splits at CR LF. Like a plain split, a text ending in CR LF yields a final
// empty piece, and the empty text yields one empty piece.
std::vector<std::string> splitCrLf(std::string_view text);

// Splits at a one-character separator, keeping empty pieces.
std::vector<std::string> splitText(std::string_view text, char separator);

// Lines joined by CR LF, each one followed by CR LF.
std::string joinLinesCrLf(const std::vector<std::string>& lines);

}  // namespace tolvane
