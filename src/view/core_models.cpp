/*
 * Answers Qt's model queries from core data through a cached shape for tables and a cached count
 * for check lists. The first count query fills the cache, and refresh() replaces it inside a model
 * reset, so views see steady counts in between. Cell access is checked against both the cached and
 * the live counts, since either may be the smaller.
 */
#include "view/core_models.h"

#include <QBrush>
#include <QColor>

namespace tolvane {

QVariant cellStyleData(const CellStyle& style, int role) {
  std::optional<Rgb> colour;
  if (role == Qt::BackgroundRole) colour = style.background;
  if (role == Qt::ForegroundRole) colour = style.foreground;
  if (!colour) return {};
  // The single-argument fromRgb ignores alpha bits, so the brush is opaque.
  return QBrush(QColor::fromRgb(*colour));
}

QVariant centredHeaderData(const QString& text, int role) {
  if (role == Qt::DisplayRole) return text;
  if (role == Qt::TextAlignmentRole) return Qt::AlignCenter;
  return {};
}

int columnWidthFrom(std::span<const int> widthsTwips, int column) {
  // The sign is tested before the cast, which would turn -1 into a huge size_t. With three widths,
  // column 2 gives the last one and column 3 gives 0.
  if (column < 0 || static_cast<size_t>(column) >= widthsTwips.size()) return 0;
  return widthsTwips[static_cast<size_t>(column)];
}

void CoreTableModel::refresh() {
  beginResetModel();
  shape_ = Shape{coreRowCount(), coreColumnCount()};
  endResetModel();
}

const CoreTableModel::Shape& CoreTableModel::shape() const {
  if (!shape_) shape_ = Shape{coreRowCount(), coreColumnCount()};
  return *shape_;
}

int CoreTableModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells of a flat table have no children.
  return parent.isValid() ? 0 : static_cast<int>(shape().rows);
}

int CoreTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(shape().columns);
}

bool CoreTableModel::inCore(const QModelIndex& index) const {
  if (!index.isValid() || index.row() < 0 || index.column() < 0) return false;
  const auto row = static_cast<size_t>(index.row());
  const auto column = static_cast<size_t>(index.column());
  // With 10 rows announced and 7 left in the core, rows 7 to 9 fail the live test; had the core
  // grown to 12, rows 10 and 11 would fail the announced one.
  return row < shape().rows && column < shape().columns && row < coreRowCount() &&
         column < coreColumnCount();
}

void CheckableListModel::refresh() {
  beginResetModel();
  count_ = entryCount();
  endResetModel();
}

size_t CheckableListModel::announcedCount() const {
  if (!count_) count_ = entryCount();
  return *count_;
}

int CheckableListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(announcedCount());
}

QVariant CheckableListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || static_cast<size_t>(index.row()) >= entryCount() ||
      static_cast<size_t>(index.row()) >= announcedCount()) {
    return {};
  }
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
      static_cast<size_t>(index.row()) >= entryCount() ||
      static_cast<size_t>(index.row()) >= announcedCount()) {
    return false;
  }
  // Only Qt::Checked sets the mark; a partially checked value is stored as unchecked.
  setEntryChecked(static_cast<size_t>(index.row()),
                  static_cast<Qt::CheckState>(value.toInt()) == Qt::Checked);
  // Emitted after the write, because views read the check state again in response.
  emit dataChanged(index, index, {Qt::CheckStateRole});
  return true;
}

Qt::ItemFlags CheckableListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
         Qt::ItemNeverHasChildren;
}

}  // namespace tolvane
