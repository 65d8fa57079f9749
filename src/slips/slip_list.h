#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/outcome.h"
#include "files/program_folder.h"

namespace tolvane {

inline constexpr std::string_view kSlipViewerHint =
    "点击上面一份投注单，在此查看该投注单中的投注号码";

struct SlipEntry {
  std::string name;
  bool checked = false;

  friend bool operator==(const SlipEntry&, const SlipEntry&) = default;
};

// The working state behind the slip list: the slip names in list order, a
// check mark per entry and the current entry. Only the names are kept across
// runs (the snapshot file); every entry starts unchecked.
class SlipList {
 public:
  SlipList() = default;
  explicit SlipList(const std::vector<std::string>& names);

  std::vector<std::string> names() const;
  const std::vector<SlipEntry>& entries() const { return entries_; }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const SlipEntry& entry(size_t index) const { return entries_.at(index); }

  std::optional<size_t> current() const { return current_; }
  void setCurrent(std::optional<size_t> index);

  void setChecked(size_t index, bool checked) { entries_.at(index).checked = checked; }
  size_t checkedCount() const;
  std::vector<std::string> checkedNames() const;
  std::optional<size_t> find(std::string_view name) const;

  // An existing entry of that name becomes current; otherwise the name is
  // appended and becomes current. Check marks are not touched.
  void addOrSelect(const std::string& name);
  // Appends unless an equal entry exists; the current entry stays.
  void appendIfMissing(const std::string& name);

  // Check all / invert checks: the first entry becomes current and the
  // viewer goes back to the hint text.
  void checkAll();
  void invertChecks();

  // Deletes the file of every unchecked entry and removes the entry. Refused
  // as a whole, with nothing deleted, when an unchecked name is unsafe as a
  // file name. Ends with the cue "2"; the viewer shows the hint.
  Outcome deleteUnchecked(const ProgramFolder& folder);

 private:
  std::vector<SlipEntry> entries_;
  std::optional<size_t> current_;
};

// The question "清除未选" asks first when no entry is checked, for then it
// would delete every slip: a user who checked nothing most likely meant to
// clear a selection, not to throw away the day's slips. nullopt when an
// entry is checked or the list is empty (nothing is lost without asking).
std::optional<std::string> deleteAllQuestion(const SlipList& list);

// Refusal for the first name of a list that is unsafe as a file name.
Outcome refuseUnsafeNames(const std::vector<std::string>& names);

}  // namespace tolvane
