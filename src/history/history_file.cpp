#include "history/history_file.h"

#include <cstdio>

#include "files/ini_store.h"
#include "files/program_folder.h"
#include "files/text_file.h"
#include "files/utf8_text.h"
#include "program_version.h"

namespace tolvane {

namespace {

bool isAscii(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// A line with characters beyond ASCII, with every such character as one "?"
// byte: counting and cutting it by bytes is then counting by characters.
std::string oneBytePerCharacter(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  for (const std::string_view character : utf8Characters(line)) {
    const bool ascii = character.size() == 1 && static_cast<unsigned char>(character[0]) < 0x80;
    out.push_back(ascii ? character[0] : '?');
  }
  return out;
}

}  // namespace

DrawHistory parseHistorySection(std::string_view sectionBody) {
  std::vector<DrawRecord> draws;
  if (sectionBody.empty()) return DrawHistory();
  draws.reserve(sectionBody.size() / 3);
  size_t start = 0;
  std::string converted;
  while (start <= sectionBody.size()) {
    size_t end = sectionBody.find(kCrLf, start);
    if (end == std::string_view::npos) end = sectionBody.size();
    std::string_view line = sectionBody.substr(start, end - start);
    if (!isAscii(line)) {
      converted = oneBytePerCharacter(line);
      line = converted;
    }
    if (line.size() > 5) {
      const std::string year(line.substr(0, 4));
      const size_t drawsOnLine = (line.size() - 5) / 3;
      for (size_t n = 1; n <= drawsOnLine; ++n) {
        char sequence[24];
        std::snprintf(sequence, sizeof sequence, "%03zu", n);
        draws.push_back(makeDrawRecord(year + sequence, std::string(line.substr(3 * n + 2, 3))));
      }
    }
    start = end + kCrLf.size();
  }
  return DrawHistory(std::move(draws));
}

HistoryFileRead readHistoryFile(const std::filesystem::path& historyFile) {
  const ReadResult section = readIniSectionChecked(kHistorySection, historyFile);
  if (!section) return {DrawHistory(), section.message()};
  return {parseHistorySection(section.text()), {}};
}

DrawHistory loadHistoryFile(const std::filesystem::path& historyFile) {
  return readHistoryFile(historyFile).history;
}

WriteResult appendDraws(const std::filesystem::path& historyFile, std::string_view year,
                        std::string_view triplets) {
  const ReadResult old = readIniValueChecked(kHistorySection, year, historyFile);
  if (!old) return WriteResult::failure(old.message());
  return writeIniValue(kHistorySection, year, old.text() + std::string(triplets), historyFile);
}

std::string captionText(std::string_view version, size_t drawCount) {
  return "3DTolvane V" + std::string(version) + "--共有历史数据 " + std::to_string(drawCount) +
         " 期";
}

std::string captionText(size_t drawCount) { return captionText(kProgramVersion, drawCount); }

}  // namespace tolvane
