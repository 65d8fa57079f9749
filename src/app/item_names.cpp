#include "app/item_names.h"

#include "files/text_file.h"
#include "stats/statistics_run.h"

namespace tolvane {

namespace {

// Length in bytes of the UTF-8 character that starts at text[0].
size_t firstCharacterLength(const std::string& text) {
  if (text.empty()) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  return std::min(length, text.size());
}

}  // namespace

std::vector<std::string> itemListEntries(const std::filesystem::path& allPatternsFile) {
  std::vector<std::string> entries{std::string(kAllPatternsEntry)};
  const std::vector<std::string> pieces = splitCrLf(readWholeFile(allPatternsFile));
  if (pieces.empty()) return entries;
  // The piece after the final line break is not a row.
  for (size_t i = 0; i + 1 < pieces.size(); ++i) {
    const std::string& piece = pieces[i];
    const size_t start = firstCharacterLength(piece);
    const size_t bar = piece.find('|', start);
    entries.push_back(
        piece.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
  }
  return entries;
}

}  // namespace tolvane
