#pragma once

#include <vector>

#include "plans/plan_file.h"
#include "view/core_models.h"

namespace tolvane {

// The plan list Listjh over the core list: a plan name with a check box a
// row; the check marks live in the core entries.
class PlanListModel : public CheckableListModel {
  Q_OBJECT

 public:
  explicit PlanListModel(std::vector<PlanListEntry>& entries, QObject* parent = nullptr);

 protected:
  size_t entryCount() const override { return entries_.size(); }
  const std::string& entryName(size_t row) const override { return entries_[row].name; }
  bool entryChecked(size_t row) const override { return entries_[row].checked; }
  void setEntryChecked(size_t row, bool checked) override { entries_[row].checked = checked; }

 private:
  std::vector<PlanListEntry>& entries_;
};

}  // namespace tolvane
