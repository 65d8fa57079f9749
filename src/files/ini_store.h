#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/read_result.h"
#include "files/write_result.h"

namespace tolvane {

// The key-value file format shared by the settings, the history file, the plan
// file and the upgrade's version list: "[section]" headers, "key=value" lines,
// CR LF line ends (a hand-written LF alone is read alike), GBK on disk.
//
// One parse for every reader and writer, so they agree on where a section
// is: a section starts at a line that is exactly its header and runs to the
// next line that starts with "[" (empty lines inside it belong to it). Of
// two sections of one name the first counts; of two lines of one key the
// first is read and written, and removing the key removes them all.
class IniDocument {
 public:
  IniDocument() = default;
  // The text's lines (UTF-8), split at CR LF or LF alone; the empty piece
  // after a final line end is no line.
  static IniDocument parse(std::string_view text);

  // The lines each followed by CR LF: the on-disk form, byte for byte what
  // was parsed except that the last line always gets its CR LF.
  std::string text() const;
  bool empty() const { return lines_.empty(); }

  // The value after the first "=" of the key's line; nothing when the
  // section or the key is missing.
  std::optional<std::string_view> find(std::string_view section, std::string_view key) const;
  // As find, with a missing value read as the empty text.
  std::string value(std::string_view section, std::string_view key) const;
  // The section's lines joined by CR LF, trailing line breaks dropped.
  std::string sectionBody(std::string_view section) const;
  // The section's lines; empty when it is missing.
  std::vector<std::string_view> sectionLines(std::string_view section) const;
  // The file's line number (from 1) of the section's header; 0 when missing.
  size_t sectionLineNumber(std::string_view section) const;

  // Replaces the key's line, or adds it after the section's last non-empty
  // line, or adds the section with the key at the end of the document.
  void set(std::string_view section, std::string_view key, std::string_view value);
  // Removes every line of the key from the section; false when there was none.
  bool remove(std::string_view section, std::string_view key);

 private:
  std::optional<size_t> headerLine(std::string_view section) const;
  size_t sectionEnd(size_t header) const;
  std::optional<size_t> keyLine(size_t header, std::string_view key) const;

  std::vector<std::string> lines_;
};

// A key-value file read whole: its document, or why it could not be read. A
// missing file is an empty document and no failure.
struct IniFileRead {
  IniDocument document;
  std::string failure;  // empty when read or missing
  bool missing = false;

  bool ok() const { return failure.empty(); }
};
IniFileRead readIniFile(const std::filesystem::path& path);

// The document written over the file in one atomic write.
WriteResult writeIniFile(const std::filesystem::path& path, const IniDocument& document);

// Reads the file, lets edit change the document and writes it back once. A
// file that cannot be read is not written: the result is the read's failure.
WriteResult editIniFile(const std::filesystem::path& path,
                        const std::function<void(IniDocument&)>& edit);

// One-call forms over the document, for a single value. A caller that
// changes several values uses editIniFile, so that the change is one write.

// Empty when the file, the section or the key is missing.
std::string readIniValue(std::string_view section, std::string_view key,
                         const std::filesystem::path& path);

// Creates the file, the section or the key as needed; replaces an existing
// value in place. The file is replaced atomically. A file that exists but
// cannot be read is not replaced: the write fails with the read's message.
WriteResult writeIniValue(std::string_view section, std::string_view key, std::string_view value,
                          const std::filesystem::path& path);

// As readIniValue, but a file that exists and cannot be read is a failure
// instead of the empty text. Use this wherever the value decides what is
// written next.
ReadResult readIniValueChecked(std::string_view section, std::string_view key,
                               const std::filesystem::path& path);

// The same rules on a file's text (UTF-8) instead of a path: the value of a
// key, the body of a section (without its header and trailing line breaks),
// and the text after writing a value.
std::string iniValueInText(std::string_view text, std::string_view section, std::string_view key);
std::string iniSectionInText(std::string_view text, std::string_view section);
std::string iniTextWithValue(std::string_view text, std::string_view section, std::string_view key,
                             std::string_view value);

// Removes the lines of one key from a section; a missing file, section or
// key leaves the file as it is.
WriteResult removeIniKey(std::string_view section, std::string_view key,
                         const std::filesystem::path& path);

}  // namespace tolvane
