#include "files/ini_store.h"

#include <optional>
#include <vector>

#include "files/text_file.h"

namespace tolvane {
namespace fs = std::filesystem;
namespace {

bool fileHasContent(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error) && fs::file_size(path, error) > 0 && !error;
}

std::string headerLine(std::string_view section) { return "[" + std::string(section) + "]"; }

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The file's lines, without the empty piece after the final CR LF.
std::vector<std::string> fileLines(const std::string& text) {
  auto lines = splitCrLf(text);
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace

std::string readIniValue(std::string_view section, std::string_view key, const fs::path& path) {
  if (!fileHasContent(path)) return {};
  const std::string text = readWholeFile(path);
  const size_t header = text.find(headerLine(section));
  if (header == std::string::npos) return {};
  const std::string keyStart = std::string(kCrLf) + std::string(key) + "=";
  const size_t keyAt = text.find(keyStart, header);
  if (keyAt == std::string::npos) return {};
  const size_t sectionEnd = text.find(std::string(kCrLf) + "[", header);
  if (sectionEnd != std::string::npos && keyAt > sectionEnd) return {};
  const size_t valueStart = keyAt + keyStart.size();
  const size_t valueEnd = text.find(kCrLf, valueStart);
  return text.substr(valueStart,
                     valueEnd == std::string::npos ? std::string::npos : valueEnd - valueStart);
}

WriteResult writeIniValue(std::string_view section, std::string_view key, std::string_view value,
                          const fs::path& path) {
  const std::string header = headerLine(section);
  const std::string entry = std::string(key) + "=" + std::string(value);
  if (!fileHasContent(path)) return writeTextFileAtomically(path, joinLinesCrLf({header, entry}));

  const std::string text = readWholeFile(path);
  std::vector<std::string> lines = fileLines(text);
  const std::string keyPrefix = std::string(key) + "=";

  // A header text that only occurs inside some other line is not a section;
  // the key then gets a section of its own at the end, as for a missing one.
  bool placed = false;
  bool inside = false;
  for (size_t i = 0; i < lines.size() && !placed; ++i) {
    if (!inside) {
      inside = lines[i] == header;
      continue;
    }
    if (startsWith(lines[i], keyPrefix)) {
      lines[i] = entry;
      placed = true;
    } else if (lines[i].empty() || startsWith(lines[i], "[")) {
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i), entry);
      placed = true;
    }
  }
  if (!placed) {
    if (!inside) lines.push_back(header);
    lines.push_back(entry);
  }
  return writeTextFileAtomically(path, joinLinesCrLf(lines));
}

std::string readIniSection(std::string_view section, const fs::path& path) {
  if (!fileHasContent(path)) return {};
  const std::string text = readWholeFile(path);
  const std::string header = headerLine(section);
  const size_t headerAt = text.find(header);
  if (headerAt == std::string::npos) return {};
  size_t end = text.find(std::string(kCrLf) + "[", headerAt);
  if (end == std::string::npos) end = text.size();
  while (end > 0 && (text[end - 1] == '\r' || text[end - 1] == '\n')) --end;
  const size_t start = headerAt + header.size() + kCrLf.size();
  if (end <= start) return {};
  return text.substr(start, end - start);
}

WriteResult removeIniKey(std::string_view section, std::string_view key, const fs::path& path) {
  if (!fileHasContent(path)) return WriteResult::success();
  std::vector<std::string> lines = fileLines(readWholeFile(path));
  const std::string header = headerLine(section);
  const std::string keyPrefix = std::string(key) + "=";
  bool inside = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!inside) {
      inside = lines[i] == header;
      continue;
    }
    if (lines[i].empty() || startsWith(lines[i], "[")) break;
    if (startsWith(lines[i], keyPrefix)) {
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
      return writeTextFileAtomically(path, joinLinesCrLf(lines));
    }
  }
  return WriteResult::success();
}

}  // namespace tolvane
