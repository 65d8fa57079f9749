#pragma once

#include "slips/slip_list.h"
#include "view/core_models.h"
#include "view/current_row_link.h"

class QAbstractItemView;

namespace tolvane {

// The slip list's model over the core SlipList: one row per slip name with
// its check box. Checks and the current entry live in the core object; a
// click on a check box writes the core, and the attached view's current
// entry and the core's follow each other.
class SlipListModel : public CheckableListModel {
  Q_OBJECT

 public:
  explicit SlipListModel(SlipList& list, QObject* parent = nullptr);

  SlipList& list() { return list_; }

  // Keeps the view's current index and the core's current entry in step.
  void attach(QAbstractItemView* view);

  // Call after the core list was changed outside the model (entries added or
  // removed, checks or the current entry set by an operation).
  void refresh() override;

 protected:
  size_t entryCount() const override { return list_.size(); }
  const std::string& entryName(size_t row) const override { return list_.entry(row).name; }
  bool entryChecked(size_t row) const override { return list_.entry(row).checked; }
  void setEntryChecked(size_t row, bool checked) override { list_.setChecked(row, checked); }

 private:
  void showCoreCurrent();

  SlipList& list_;
  CurrentRowLink link_;
};

}  // namespace tolvane
