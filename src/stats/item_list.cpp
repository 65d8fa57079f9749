/*
 * Keeps a list of names with an optional current index, and builds such a list from the
 * all-patterns file. The setters leave current_ either empty or below entries_.size(), which lets
 * currentName() index without a check.
 */
#include "stats/item_list.h"

#include "files/text_file.h"
#include "files/utf8_text.h"
#include "stats/statistics_run.h"

namespace tolvane {

void ItemList::setEntries(std::vector<std::string> entries) {
  entries_ = std::move(entries);
  current_.reset();
}

void ItemList::setCurrent(std::optional<size_t> index) {
  current_ = index && *index < entries_.size() ? index : std::nullopt;
}

const std::string* ItemList::currentName() const {
  return current_ ? &entries_[*current_] : nullptr;
}

bool ItemList::selectName(std::string_view name) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i] == name) {
      current_ = i;
      return true;
    }
  }
  current_.reset();
  return false;
}

long ItemList::savedIndex() const { return current_ ? static_cast<long>(*current_) : -1; }

void ItemList::restoreSavedIndex(long index) {
  setCurrent(index >= 0 ? std::optional<size_t>(static_cast<size_t>(index)) : std::nullopt);
}

std::vector<std::string> itemListEntries(const std::filesystem::path& allPatternsFile) {
  std::vector<std::string> entries{std::string(kAllPatternsEntry)};
  const std::vector<std::string> pieces = splitCrLf(readWholeFile(allPatternsFile));
  if (pieces.empty()) return entries;
  // The piece after the final line break is not a row.
  for (size_t i = 0; i + 1 < pieces.size(); ++i) {
    const std::string& piece = pieces[i];
    // The name starts after the first character, whatever its byte length: a three-byte mark puts
    // start at 3. The search for the bar begins there too, so a bar as the first character does
    // not end the name.
    const size_t start = utf8CharacterLength(piece, 0);
    const size_t bar = piece.find('|', start);
    entries.push_back(
        piece.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
  }
  return entries;
}

}  // namespace tolvane
