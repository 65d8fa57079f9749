/*
 * Answers the view's questions about the plan table straight from the PlanTable it refers to, with
 * no copy of its own. The table must therefore outlive the model, and whoever changes it has to
 * refresh the model.
 */
#include "app/plans/plan_table_model.h"

#include <array>

namespace tolvane {

namespace {

// One width per column, in column order. A twip is 1/1440 inch, so 1160 is about 77 pixels at 96
// dpi.
constexpr std::array<int, kPlanColumnCount> kWidths = {1160, 900,  600,  900, 1000,
                                                       1100, 1200, 1300, 1300};

}  // namespace

PlanTableModel::PlanTableModel(const PlanTable& table, QObject* parent)
    : CoreTableModel(parent), table_(table) {}

QVariant PlanTableModel::data(const QModelIndex& index, int role) const {
  // Checked before the row and column become unsigned subscripts.
  if (!inCore(index)) return {};
  const PlanTableRow& row = table_.row(static_cast<size_t>(index.row()));
  const auto column = static_cast<size_t>(index.column());
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return qtText(row.cells[column]);
    case Qt::TextAlignmentRole:
      // Columns up to kPlanMultiple are centred; those after it are right-aligned.
      if (column <= kPlanMultiple) return Qt::AlignCenter;
      return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
      return cellStyleData(row.styles[column], role);
    default:
      return {};
  }
}

QVariant PlanTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 ||
      static_cast<size_t>(section) >= kPlanColumnCount) {
    return CoreTableModel::headerData(section, orientation, role);
  }
  return centredHeaderData(qtText(PlanTable::header()[static_cast<size_t>(section)]), role);
}

int PlanTableModel::columnWidthTwips(int column) { return columnWidthFrom(kWidths, column); }

}  // namespace tolvane
