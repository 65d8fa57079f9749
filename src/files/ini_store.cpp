#include "files/ini_store.h"

#include <optional>
#include <vector>

#include "files/text_file.h"

namespace tolvane {
namespace fs = std::filesystem;
namespace {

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

std::string iniValueInText(std::string_view text, std::string_view section, std::string_view key) {
  const size_t header = text.find(headerLine(section));
  if (header == std::string::npos) return {};
  const std::string keyStart = std::string(kCrLf) + std::string(key) + "=";
  const size_t keyAt = text.find(keyStart, header);
  if (keyAt == std::string::npos) return {};
  const size_t sectionEnd = text.find(std::string(kCrLf) + "[", header);
  if (sectionEnd != std::string::npos && keyAt > sectionEnd) return {};
  const size_t valueStart = keyAt + keyStart.size();
  const size_t valueEnd = text.find(kCrLf, valueStart);
  return std::string(text.substr(
      valueStart, valueEnd == std::string::npos ? std::string::npos : valueEnd - valueStart));
}

std::string iniSectionInText(std::string_view text, std::string_view section) {
  const std::string header = headerLine(section);
  const size_t headerAt = text.find(header);
  if (headerAt == std::string::npos) return {};
  size_t end = text.find(std::string(kCrLf) + "[", headerAt);
  if (end == std::string::npos) end = text.size();
  while (end > 0 && (text[end - 1] == '\r' || text[end - 1] == '\n')) --end;
  // The body starts after the header's line end; a lone CR or LF there is
  // skipped alone, so no character after it is cut.
  size_t start = headerAt + header.size();
  if (text.substr(start, kCrLf.size()) == kCrLf) {
    start += kCrLf.size();
  } else if (start < text.size() && (text[start] == '\r' || text[start] == '\n')) {
    ++start;
  }
  if (end <= start) return {};
  return std::string(text.substr(start, end - start));
}

ReadResult readIniValueChecked(std::string_view section, std::string_view key,
                               const fs::path& path) {
  ReadResult file = readTextFile(path);
  if (!file || file.missing()) return file;
  return ReadResult::ofText(iniValueInText(file.text(), section, key));
}

ReadResult readIniSectionChecked(std::string_view section, const fs::path& path) {
  ReadResult file = readTextFile(path);
  if (!file || file.missing()) return file;
  return ReadResult::ofText(iniSectionInText(file.text(), section));
}

std::string readIniValue(std::string_view section, std::string_view key, const fs::path& path) {
  return std::move(readIniValueChecked(section, key, path)).text();
}

std::string readIniSection(std::string_view section, const fs::path& path) {
  return std::move(readIniSectionChecked(section, path)).text();
}

std::string iniTextWithValue(std::string_view text, std::string_view section, std::string_view key,
                             std::string_view value) {
  const std::string header = headerLine(section);
  const std::string keyPrefix = std::string(key) + "=";
  std::string out;
  out.reserve(text.size() + header.size() + keyPrefix.size() + value.size() + 3 * kCrLf.size());
  const auto appendLine = [&out](std::string_view line) {
    out += line;
    out += kCrLf;
  };
  const auto appendEntry = [&] {
    out += keyPrefix;
    appendLine(value);
  };
  if (text.empty()) {
    appendLine(header);
    appendEntry();
    return out;
  }

  // The file's lines without the empty piece after the final CR LF, as
  // views: a value may be megabytes long and is copied once, into out.
  std::vector<std::string_view> lines;
  for (size_t start = 0;;) {
    const size_t end = text.find(kCrLf, start);
    if (end == std::string_view::npos) {
      if (start < text.size()) lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + kCrLf.size();
  }

  // A header text that only occurs inside some other line is not a section;
  // the key then gets a section of its own at the end, as for a missing one.
  bool placed = false;
  bool inside = false;
  for (const std::string_view line : lines) {
    if (placed) {
      appendLine(line);
    } else if (!inside) {
      inside = line == header;
      appendLine(line);
    } else if (startsWith(line, keyPrefix)) {
      appendEntry();
      placed = true;
    } else if (line.empty() || startsWith(line, "[")) {
      appendEntry();
      appendLine(line);
      placed = true;
    } else {
      appendLine(line);
    }
  }
  if (!placed) {
    if (!inside) appendLine(header);
    appendEntry();
  }
  return out;
}

WriteResult writeIniValue(std::string_view section, std::string_view key, std::string_view value,
                          const fs::path& path) {
  const ReadResult file = readTextFile(path);
  if (!file) return WriteResult::failure(file.message());
  return writeTextFileAtomically(path, iniTextWithValue(file.text(), section, key, value));
}

WriteResult removeIniKey(std::string_view section, std::string_view key, const fs::path& path) {
  const ReadResult file = readTextFile(path);
  if (!file) return WriteResult::failure(file.message());
  if (file.text().empty()) return WriteResult::success();
  std::vector<std::string> lines = fileLines(file.text());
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
