#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "base/outcome.h"

namespace tolvane {

// Results of DecompFile.
namespace decomp_result {
inline constexpr int kOk = 0;
inline constexpr int kNotAnArchive = 1;  // missing, unreadable or unknown format
inline constexpr int kNotOneFile = 2;    // no regular file, or more than one
inline constexpr int kTooLarge = 3;      // the file would exceed the limit
inline constexpr int kCorrupt = 4;       // the member's data cannot be read
inline constexpr int kWriteFailed = 5;   // the output file cannot be written
inline constexpr int kUnavailable = 6;   // the archive library cannot be loaded
}  // namespace decomp_result

// Largest file DecompFile unpacks; it guards against archives that expand
// without bound.
inline constexpr uint64_t kMaxUnpackedBytes = 256ull * 1024 * 1024;

// Why nothing can be unpacked on this system (the Chinese text for the user:
// the archive library is missing) as a refusal; not refused when archives
// can be unpacked.
Outcome decompressionUnavailable();

// Unpacks the single file of an archive (zip, 7z, tar with any compression,
// rar, ..., told apart by their content) to the output path, and does
// nothing else: the member's own name never decides where anything is
// written. The output is replaced only when the whole member was read. The
// progress receiver gets the percentage unpacked so far.
int DecompFile(const std::filesystem::path& output, const std::filesystem::path& input,
               const std::function<int(int)>& progress = {});

}  // namespace tolvane
