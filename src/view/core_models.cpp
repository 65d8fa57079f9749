#include "view/core_models.h"

#include <QBrush>
#include <QColor>

namespace tolvane {

QVariant cellStyleData(const CellStyle& style, int role) {
  std::optional<Rgb> colour;
  if (role == Qt::BackgroundRole) colour = style.background;
  if (role == Qt::ForegroundRole) colour = style.foreground;
  if (!colour) return {};
  return QBrush(QColor::fromRgb(*colour));
}

QVariant centredHeaderData(const QString& text, int role) {
  if (role == Qt::DisplayRole) return text;
  if (role == Qt::TextAlignmentRole) return Qt::AlignCenter;
  return {};
}

int columnWidthFrom(std::span<const int> widthsTwips, int column) {
  if (column < 0 || static_cast<size_t>(column) >= widthsTwips.size()) return 0;
  return widthsTwips[static_cast<size_t>(column)];
}

void CoreTableModel::refresh() {
  beginResetModel();
  endResetModel();
}

int CoreTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(coreRowCount());
}

int CoreTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(coreColumnCount());
}

bool CoreTableModel::inCore(const QModelIndex& index) const {
  return index.isValid() && index.row() >= 0 && index.column() >= 0 &&
         static_cast<size_t>(index.row()) < coreRowCount() &&
         static_cast<size_t>(index.column()) < coreColumnCount();
}

void CheckableListModel::refresh() {
  beginResetModel();
  endResetModel();
}

int CheckableListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(entryCount());
}

QVariant CheckableListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || static_cast<size_t>(index.row()) >= entryCount()) return {};
  const auto row = static_cast<size_t>(index.row());
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return QString::fromStdString(entryName(row));
    case Qt::CheckStateRole:
      return entryChecked(row) ? Qt::Checked : Qt::Unchecked;
    default:
      return {};
  }
}

bool CheckableListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::CheckStateRole || !index.isValid() ||
      static_cast<size_t>(index.row()) >= entryCount()) {
    return false;
  }
  setEntryChecked(static_cast<size_t>(index.row()),
                  static_cast<Qt::CheckState>(value.toInt()) == Qt::Checked);
  emit dataChanged(index, index, {Qt::CheckStateRole});
  return true;
}

Qt::ItemFlags CheckableListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
         Qt::ItemNeverHasChildren;
}

}  // namespace tolvane
