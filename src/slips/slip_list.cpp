/*
 * Keeps the slip names with their check marks and an optional current index, and deletes the files
 * of unchecked slips. The index must point into the entries or be empty: appending leaves it
 * valid, setCurrent drops one out of range, and deletion resets it. Only deleteUnchecked touches
 * the disk; deleteAllQuestion gives the caller the text to ask with beforehand, as the deletion
 * itself does not ask.
 */
#include "slips/slip_list.h"

#include <filesystem>

#include "slips/slip_name.h"

namespace tolvane {

SlipList::SlipList(const std::vector<std::string>& names) {
  // Names are taken as they come, so duplicates stay; find then returns the first of them.
  for (const auto& name : names) entries_.push_back({name, false});
}

std::vector<std::string> SlipList::names() const {
  std::vector<std::string> names;
  names.reserve(entries_.size());
  for (const auto& entry : entries_) names.push_back(entry.name);
  return names;
}

void SlipList::setCurrent(std::optional<size_t> index) {
  current_ = index && *index < entries_.size() ? index : std::nullopt;
}

size_t SlipList::checkedCount() const {
  size_t count = 0;
  for (const auto& entry : entries_) count += entry.checked ? 1 : 0;
  return count;
}

std::vector<std::string> SlipList::checkedNames() const {
  std::vector<std::string> names;
  for (const auto& entry : entries_) {
    if (entry.checked) names.push_back(entry.name);
  }
  return names;
}

std::optional<size_t> SlipList::find(std::string_view name) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].name == name) return i;
  }
  return std::nullopt;
}

void SlipList::addOrSelect(const std::string& name) {
  if (const auto found = find(name)) {
    current_ = found;
    return;
  }
  entries_.push_back({name, false});
  current_ = entries_.size() - 1;
}

void SlipList::appendIfMissing(const std::string& name) {
  if (!find(name)) entries_.push_back({name, false});
}

void SlipList::checkAll() {
  for (auto& entry : entries_) entry.checked = true;
  // On an empty list setCurrent turns index 0 into no current entry.
  setCurrent(0);
}

void SlipList::invertChecks() {
  for (auto& entry : entries_) entry.checked = !entry.checked;
  setCurrent(0);
}

std::optional<std::string> deleteAllQuestion(const SlipList& list) {
  if (list.empty() || list.checkedCount() > 0) return std::nullopt;
  return "没有勾选投注单，要删除全部 " + std::to_string(list.size()) + " 张投注单吗？";
}

Outcome refuseUnsafeNames(const std::vector<std::string>& names) {
  for (const auto& name : names) {
    if (Outcome refusal = slipNameRefusal(name); refusal.refused) return refusal;
  }
  return {};
}

Outcome SlipList::deleteUnchecked(const ProgramFolder& folder) {
  std::vector<std::string> unchecked;
  for (const auto& entry : entries_) {
    if (!entry.checked) unchecked.push_back(entry.name);
  }
  // All names are checked before the first removal, so a refusal cannot leave the deletion half
  // done.
  if (Outcome refusal = refuseUnsafeNames(unchecked); refusal.refused) return refusal;

  std::vector<SlipEntry> kept;
  std::vector<std::string> failures;
  for (const auto& entry : entries_) {
    if (entry.checked) {
      kept.push_back(entry);
      continue;
    }
    std::error_code error;
    // A file that is already gone sets no error, so its entry is dropped like a deleted one.
    std::filesystem::remove(folder.slipFile(entry.name), error);
    if (error) {
      // A file that cannot be removed keeps its entry, so it is not lost
      // from view while it still lies on disk.
      kept.push_back(entry);
      failures.push_back("无法删除投注单文件：" + entry.name);
    }
  }
  entries_ = std::move(kept);
  // Removed entries shift the later indices, so the old one could point to another slip.
  current_.reset();
  Outcome outcome = Outcome::done(SoundCue::Cleared);
  // Failed removals are reported as notes; the outcome still counts as done.
  outcome.notes = std::move(failures);
  return outcome;
}

}  // namespace tolvane
