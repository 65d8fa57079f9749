/*
 * Keeps a key-value text as a flat list of lines and answers each lookup by scanning it, so lines
 * an edit does not touch keep their content and order. A lookup finds the section's header, then
 * the section's end, then the key's line between them, and the editing methods use the same three
 * steps. The file functions read the whole file into such a document, change it in memory and
 * write all of it back, stopping before the write when the read failed. The functions on plain
 * text use the same document, so files and texts follow one set of rules.
 */
#include "files/ini_store.h"

#include "files/text_file.h"

namespace tolvane {
namespace fs = std::filesystem;
namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool isHeader(std::string_view line) { return startsWith(line, "["); }

bool isKeyLine(std::string_view line, std::string_view key) {
  // The size test comes first so that line[key.size()] is in range. The "=" must follow the key
  // directly: key "ab" matches "ab=1" but neither "abc=1" nor "ab =1".
  return line.size() > key.size() && line[key.size()] == '=' && startsWith(line, key);
}

bool isHeaderOf(std::string_view line, std::string_view section) {
  // The exact size, at least two, makes front() and back() defined even for an empty line. Nothing
  // is trimmed, so "[a] " is no header of "a".
  return line.size() == section.size() + 2 && line.front() == '[' && line.back() == ']' &&
         line.substr(1, section.size()) == section;
}

}  // namespace

IniDocument IniDocument::parse(std::string_view text) {
  IniDocument document;
  // A file edited by hand may end its lines in LF alone: read alike, and
  // written back with CR LF.
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const size_t next = end + 1;
    // Drops one CR at most. Without end > start, an empty first line would index before the text.
    // "a\r\nb" gives "a" (end goes from 2 to 1), then "b" from position 3, where no line end is
    // found and end becomes the text's size.
    if (end > start && text[end - 1] == '\r') --end;
    document.lines_.emplace_back(text.substr(start, end - start));
    start = next;
  }
  return document;
}

std::string IniDocument::text() const {
  size_t size = 0;
  for (const std::string& line : lines_) size += line.size() + kCrLf.size();
  std::string out;
  out.reserve(size);
  for (const std::string& line : lines_) {
    out += line;
    out += kCrLf;
  }
  return out;
}

std::optional<size_t> IniDocument::headerLine(std::string_view section) const {
  for (size_t i = 0; i < lines_.size(); ++i)
    if (isHeaderOf(lines_[i], section)) return i;
  return std::nullopt;
}

size_t IniDocument::sectionEnd(size_t header) const {
  // The end is exclusive, and is lines_.size() for the last section. Any line starting with "["
  // stops the scan, even one like "[x" that headerLine can find under no name.
  size_t end = header + 1;
  while (end < lines_.size() && !isHeader(lines_[end])) ++end;
  return end;
}

std::optional<size_t> IniDocument::keyLine(size_t header, std::string_view key) const {
  const size_t end = sectionEnd(header);
  for (size_t i = header + 1; i < end; ++i)
    if (isKeyLine(lines_[i], key)) return i;
  return std::nullopt;
}

std::optional<std::string_view> IniDocument::find(std::string_view section,
                                                  std::string_view key) const {
  const auto header = headerLine(section);
  if (!header) return std::nullopt;
  const auto line = keyLine(*header, key);
  if (!line) return std::nullopt;
  // The view points into lines_, so it must be used or copied before the document changes or goes
  // away. For key "a" the line "a=b=c" gives "b=c".
  return std::string_view(lines_[*line]).substr(key.size() + 1);
}

std::string IniDocument::value(std::string_view section, std::string_view key) const {
  return std::string(find(section, key).value_or(std::string_view()));
}

std::vector<std::string_view> IniDocument::sectionLines(std::string_view section) const {
  std::vector<std::string_view> lines;
  const auto header = headerLine(section);
  if (!header) return lines;
  const size_t end = sectionEnd(*header);
  // These views too point into the document's own lines and do not outlast a change to it.
  for (size_t i = *header + 1; i < end; ++i) lines.emplace_back(lines_[i]);
  return lines;
}

size_t IniDocument::sectionLineNumber(std::string_view section) const {
  const auto header = headerLine(section);
  return header ? *header + 1 : 0;
}

std::string IniDocument::sectionBody(std::string_view section) const {
  std::string body;
  const std::vector<std::string_view> lines = sectionLines(section);
  size_t size = 0;
  for (const std::string_view line : lines) size += line.size() + kCrLf.size();
  body.reserve(size);
  for (size_t i = 0; i < lines.size(); ++i) {
    // The break goes between lines only. Lines "a", "" and "" join to "a" and two breaks, which
    // the loop below strips to "a"; empty lines at the front of the section stay.
    if (i > 0) body += kCrLf;
    body += lines[i];
  }
  while (!body.empty() && (body.back() == '\r' || body.back() == '\n')) body.pop_back();
  return body;
}

void IniDocument::set(std::string_view section, std::string_view key, std::string_view value) {
  std::string entry;
  entry.reserve(key.size() + 1 + value.size());
  // The entry is a full copy made before any line changes, so value may be a view that find
  // returned from this same document.
  entry.append(key).append("=").append(value);
  const auto header = headerLine(section);
  if (!header) {
    lines_.push_back("[" + std::string(section) + "]");
    lines_.push_back(std::move(entry));
    return;
  }
  if (const auto line = keyLine(*header, key)) {
    lines_[*line] = std::move(entry);
    return;
  }
  // After the last line with content: empty lines that part this section
  // from the next stay where they are.
  size_t at = sectionEnd(*header);
  while (at > *header + 1 && lines_[at - 1].empty()) --at;
  // With "[a]", "x=1", an empty line and "[b]", at moves from 3 back to 2 and the entry lands
  // right under "x=1". In a section of empty lines alone it stops just under the header, never
  // above it.
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
}

bool IniDocument::remove(std::string_view section, std::string_view key) {
  const auto header = headerLine(section);
  if (!header) return false;
  bool removed = false;
  // Runs backwards so that an erase shifts only lines already checked, and the end computed once
  // stays good. i is one past the line looked at, which keeps the header out of reach.
  for (size_t i = sectionEnd(*header); i > *header + 1; --i) {
    if (!isKeyLine(lines_[i - 1], key)) continue;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i - 1));
    removed = true;
  }
  return removed;
}

IniFileRead readIniFile(const fs::path& path) {
  IniFileRead read;
  ReadResult file = readTextFile(path);
  if (!file) {
    // ok() looks only at this message, so it is what marks the read as failed; the document stays
    // empty.
    read.failure = file.message();
    return read;
  }
  read.missing = file.missing();
  read.document = IniDocument::parse(file.text());
  return read;
}

WriteResult writeIniFile(const fs::path& path, const IniDocument& document) {
  return writeTextFileAtomically(path, document.text());
}

WriteResult editIniFile(const fs::path& path, const std::function<void(IniDocument&)>& edit) {
  IniFileRead read = readIniFile(path);
  if (!read.ok()) return WriteResult::failure(read.failure);
  // A missing file passes the check above, so edit may be handed an empty document. The write
  // follows even when edit changes nothing.
  edit(read.document);
  return writeIniFile(path, read.document);
}

std::string iniValueInText(std::string_view text, std::string_view section, std::string_view key) {
  return IniDocument::parse(text).value(section, key);
}

std::string iniSectionInText(std::string_view text, std::string_view section) {
  return IniDocument::parse(text).sectionBody(section);
}

std::string iniTextWithValue(std::string_view text, std::string_view section, std::string_view key,
                             std::string_view value) {
  IniDocument document = IniDocument::parse(text);
  document.set(section, key, value);
  return document.text();
}

ReadResult readIniValueChecked(std::string_view section, std::string_view key,
                               const fs::path& path) {
  const IniFileRead read = readIniFile(path);
  if (!read.ok()) return ReadResult::failure(read.failure);
  // Missing is reported for the file alone: one that was read but lacks the section or the key
  // gives an empty text instead.
  if (read.missing) return ReadResult::ofMissing();
  return ReadResult::ofText(read.document.value(section, key));
}

std::string readIniValue(std::string_view section, std::string_view key, const fs::path& path) {
  return std::move(readIniValueChecked(section, key, path)).text();
}

WriteResult writeIniValue(std::string_view section, std::string_view key, std::string_view value,
                          const fs::path& path) {
  return editIniFile(path, [&](IniDocument& document) { document.set(section, key, value); });
}

WriteResult removeIniKey(std::string_view section, std::string_view key, const fs::path& path) {
  IniFileRead read = readIniFile(path);
  if (!read.ok()) return WriteResult::failure(read.failure);
  // Nothing removed means nothing written, so a missing file is not created. Going through
  // editIniFile would write in that case too.
  if (!read.document.remove(section, key)) return WriteResult::success();
  return writeIniFile(path, read.document);
}

}  // namespace tolvane
