#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/read_result.h"
#include "files/write_result.h"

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
// that a killed write left in the folder before this process started are
// removed the first time the process writes there.
WriteResult writeFileBytesAtomically(const std::filesystem::path& path, std::string_view bytes);

// As above, with UTF-8 text encoded to GBK. Line ends are the caller's: pass
// text that already uses CR LF.
WriteResult writeTextFileAtomically(const std::filesystem::path& path, std::string_view utf8Text);

// Splits at CR LF. Like a plain split, a text ending in CR LF yields a final
// empty piece, and the empty text yields one empty piece.
std::vector<std::string> splitCrLf(std::string_view text);

// Splits at a one-character separator, keeping empty pieces.
std::vector<std::string> splitText(std::string_view text, char separator);

// Lines joined by CR LF, each one followed by CR LF.
std::string joinLinesCrLf(const std::vector<std::string>& lines);

}  // namespace tolvane
