#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

// The working state behind the combination-item list: "★全部形态" and the
// item names of the last statistics run, in list order, and the current
// entry (the one a click on the list shows in the grid). Only the current
// entry's index is kept across runs (the "xm" setting); the names come back
// from the all-patterns file.
class ItemList {
 public:
  ItemList() = default;
  explicit ItemList(std::vector<std::string> entries) : entries_(std::move(entries)) {}

  const std::vector<std::string>& entries() const { return entries_; }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const std::string& entry(size_t index) const { return entries_.at(index); }

  // New entries (a statistics run's): nothing is current afterwards.
  void setEntries(std::vector<std::string> entries);

  std::optional<size_t> current() const { return current_; }
  // An index beyond the list makes nothing current.
  void setCurrent(std::optional<size_t> index);
  // The current entry's name; none when nothing is current.
  const std::string* currentName() const;

  // Makes the first entry of that name current; when no entry has the name,
  // nothing is current afterwards. False then.
  bool selectName(std::string_view name);

  // The "xm" setting: the current entry's index, -1 when none. Restoring a
  // negative index or one beyond the list makes nothing current.
  long savedIndex() const;
  void restoreSavedIndex(long index);

 private:
  std::vector<std::string> entries_;
  std::optional<size_t> current_;
};

// The entries of the list at start: kAllPatternsEntry ("★全部形态", which
// stands for the whole run), then the item name of every row of the
// all-patterns file (the text after the row's first character up to the next
// "|"). A missing file gives the first entry alone.
std::vector<std::string> itemListEntries(const std::filesystem::path& allPatternsFile);

}  // namespace tolvane
