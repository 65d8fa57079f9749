#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "files/read_result.h"
#include "files/write_result.h"

namespace tolvane {

// The key-value file format shared by the settings, the history file, the plan
// file and the upgrade's version list: "[section]" headers, "key=value" lines,
// CR LF line ends, GBK on disk. Every call reads (and a write rewrites) the
// whole file; nothing is cached.

// Empty when the file, the section or the key is missing.
std::string readIniValue(std::string_view section, std::string_view key,
                         const std::filesystem::path& path);

// Creates the file, the section or the key as needed; replaces an existing
// value in place. The file is replaced atomically. A file that exists but
// cannot be read is not replaced: the write fails with the read's message.
WriteResult writeIniValue(std::string_view section, std::string_view key, std::string_view value,
                          const std::filesystem::path& path);

// The section's body without its header and without trailing line breaks.
std::string readIniSection(std::string_view section, const std::filesystem::path& path);

// As readIniValue and readIniSection, but a file that exists and cannot be
// read is a failure instead of the empty text. Use these wherever the value
// decides what is written next.
ReadResult readIniValueChecked(std::string_view section, std::string_view key,
                               const std::filesystem::path& path);
ReadResult readIniSectionChecked(std::string_view section, const std::filesystem::path& path);

// The same rules on a file's text (UTF-8) instead of a path: the value of a
// key, the body of a section, and the text after writing a value.
std::string iniValueInText(std::string_view text, std::string_view section, std::string_view key);
std::string iniSectionInText(std::string_view text, std::string_view section);
std::string iniTextWithValue(std::string_view text, std::string_view section, std::string_view key,
                             std::string_view value);

// Removes the line of one key from a section; a missing file, section or key
// leaves the file as it is.
WriteResult removeIniKey(std::string_view section, std::string_view key,
                         const std::filesystem::path& path);

}  // namespace tolvane
