/*
 * Builds the item list's entries from the rows of a text file, in file order and with duplicates
 * kept.
 */
#include "app/item_names.h"

#include "files/text_file.h"
#include "files/utf8_text.h"
#include "stats/statistics_run.h"

namespace tolvane {

std::vector<std::string> itemListEntries(const std::filesystem::path& allPatternsFile) {
  std::vector<std::string> entries{std::string(kAllPatternsEntry)};
  const std::vector<std::string> pieces = splitCrLf(readWholeFile(allPatternsFile));
  if (pieces.empty()) return entries;
  // The piece after the final line break is not a row.
  for (size_t i = 0; i + 1 < pieces.size(); ++i) {
    const std::string& piece = pieces[i];
    // For "xAB|7" start is 1 and bar is 3, giving "AB"; without a bar the rest of the row is
    // taken.
    const size_t start = utf8CharacterLength(piece, 0);
    const size_t bar = piece.find('|', start);
    entries.push_back(
        piece.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
  }
  return entries;
}

}  // namespace tolvane
