/*
 * Answers a table view's questions straight from the core grid, held by reference, so the grid
 * must outlive the model.
 */
#include "app/plans/plan_numbers_model.h"

#include <QFont>

#include "view/fonts.h"

namespace tolvane {

PlanNumbersModel::PlanNumbersModel(const PlanNumbersGrid& numbers, QObject* parent)
    : CoreTableModel(parent), numbers_(numbers) {}

QVariant PlanNumbersModel::data(const QModelIndex& index, int role) const {
  // Must come before the row is fetched, since numbers_ is indexed unchecked.
  if (!inCore(index)) return {};
  const PlanNumberRow& row = numbers_[static_cast<size_t>(index.row())];
  // Worked out once and shared by later calls, as the look is the same in both columns.
  static const CellStyle style = planNumberRowStyle();
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return QString::fromStdString(index.column() == 0 ? row.number : row.multiple);
    case Qt::TextAlignmentRole:
      return Qt::AlignCenter;
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
      return cellStyleData(style, role);
    case Qt::FontRole:
      return boldChineseFont(12);
    default:
      return {};
  }
}

QVariant PlanNumbersModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Guards the header array: the negative test comes before the cast, which would turn -1 into a
  // huge section.
  if (orientation != Qt::Horizontal || section < 0 ||
      static_cast<size_t>(section) >= coreColumnCount()) {
    return CoreTableModel::headerData(section, orientation, role);
  }
  return centredHeaderData(qtText(kPlanNumbersHeader[section]), role);
}

int PlanNumbersModel::columnWidthTwips(int column) { return column == 0 ? 1160 : 700; }

}  // namespace tolvane
