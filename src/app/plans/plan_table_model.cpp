#include "app/plans/plan_table_model.h"

#include <QBrush>
#include <QColor>
#include <array>

namespace tolvane {

namespace {

constexpr std::array<int, kPlanColumnCount> kWidths = {1160, 900,  600,  900, 1000,
                                                       1100, 1200, 1300, 1300};

QString text(const std::string& utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

PlanTableModel::PlanTableModel(const PlanTable& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table) {}

void PlanTableModel::refresh() {
  beginResetModel();
  endResetModel();
}

int PlanTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(table_.rowCount());
}

int PlanTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(kPlanColumnCount);
}

QVariant PlanTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || static_cast<size_t>(index.row()) >= table_.rowCount()) return {};
  const PlanTableRow& row = table_.row(static_cast<size_t>(index.row()));
  const auto column = static_cast<size_t>(index.column());
  if (column >= kPlanColumnCount) return {};
  const CellStyle& style = row.styles[column];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return text(row.cells[column]);
    case Qt::TextAlignmentRole:
      if (column <= kPlanMultiple) return Qt::AlignCenter;
      return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
      if (!style.background) return {};
      return QBrush(QColor::fromRgb(*style.background));
    case Qt::ForegroundRole:
      if (!style.foreground) return {};
      return QBrush(QColor::fromRgb(*style.foreground));
    default:
      return {};
  }
}

QVariant PlanTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 ||
      static_cast<size_t>(section) >= kPlanColumnCount) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  if (role == Qt::DisplayRole) return text(PlanTable::header()[static_cast<size_t>(section)]);
  if (role == Qt::TextAlignmentRole) return Qt::AlignCenter;
  return {};
}

int PlanTableModel::columnWidthTwips(int column) {
  if (column < 0 || static_cast<size_t>(column) >= kWidths.size()) return 0;
  return kWidths[static_cast<size_t>(column)];
}

}  // namespace tolvane
