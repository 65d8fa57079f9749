#include "history/history_file.h"

#include <cstdio>

#include "files/ini_store.h"
#include "files/program_folder.h"
#include "files/text_file.h"
#include "program_version.h"

namespace tolvane {

DrawHistory parseHistorySection(std::string_view sectionBody) {
  std::vector<DrawRecord> draws;
  if (sectionBody.empty()) return DrawHistory();
  draws.reserve(sectionBody.size() / 3);
  size_t start = 0;
  while (start <= sectionBody.size()) {
    size_t end = sectionBody.find(kCrLf, start);
    if (end == std::string_view::npos) end = sectionBody.size();
    const std::string_view line = sectionBody.substr(start, end - start);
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

DrawHistory loadHistoryFile(const std::filesystem::path& historyFile) {
  return parseHistorySection(readIniSection(kHistorySection, historyFile));
}

WriteResult appendDraws(const std::filesystem::path& historyFile, std::string_view year,
                        std::string_view triplets) {
  const std::string old = readIniValue(kHistorySection, year, historyFile);
  return writeIniValue(kHistorySection, year, old + std::string(triplets), historyFile);
}

std::string captionText(std::string_view version, size_t drawCount) {
  return "3DTolvane V" + std::string(version) + "--共有历史数据 " + std::to_string(drawCount) +
         " 期";
}

std::string captionText(size_t drawCount) { return captionText(kProgramVersion, drawCount); }

}  // namespace tolvane
