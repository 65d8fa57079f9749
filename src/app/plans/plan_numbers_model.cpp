#include "app/plans/plan_numbers_model.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include "app/fonts.h"

namespace tolvane {

PlanNumbersModel::PlanNumbersModel(const PlanNumbersGrid& numbers, QObject* parent)
    : QAbstractTableModel(parent), numbers_(numbers) {}

void PlanNumbersModel::refresh() {
  beginResetModel();
  endResetModel();
}

int PlanNumbersModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(numbers_.size());
}

int PlanNumbersModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 2;
}

QVariant PlanNumbersModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || static_cast<size_t>(index.row()) >= numbers_.size()) return {};
  const PlanNumberRow& row = numbers_[static_cast<size_t>(index.row())];
  static const CellStyle style = planNumberRowStyle();
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return QString::fromStdString(index.column() == 0 ? row.number : row.multiple);
    case Qt::TextAlignmentRole:
      return Qt::AlignCenter;
    case Qt::BackgroundRole:
      return style.background ? QVariant(QBrush(QColor::fromRgb(*style.background))) : QVariant();
    case Qt::ForegroundRole:
      return style.foreground ? QVariant(QBrush(QColor::fromRgb(*style.foreground))) : QVariant();
    case Qt::FontRole:
      return boldChineseFont(12);
    default:
      return {};
  }
}

QVariant PlanNumbersModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section > 1) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  if (role == Qt::DisplayRole) {
    const std::string_view header = kPlanNumbersHeader[section];
    return QString::fromUtf8(header.data(), static_cast<qsizetype>(header.size()));
  }
  if (role == Qt::TextAlignmentRole) return Qt::AlignCenter;
  return {};
}

int PlanNumbersModel::columnWidthTwips(int column) { return column == 0 ? 1160 : 700; }

}  // namespace tolvane
