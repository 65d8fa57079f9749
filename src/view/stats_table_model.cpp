/*
 * Presents the core's StatsGrid rows to table views, reading texts and styles from the grid on
 * each request and adding fixed headers and alignments. No rows are copied, so after the grid
 * changes, rowsReordered() or cellsChanged() has to be called for the views to follow. A reorder
 * remaps the persistent indexes instead of resetting the model, which would drop them.
 */
#include "view/stats_table_model.h"

#include <QFont>
#include <array>

#include "view/fonts.h"

namespace tolvane {

namespace {

constexpr std::array<int, kStatsColumnCount> kWidths = {300, 1800, 2900, 930, 930,
                                                        930, 930,  2000, 0};

}  // namespace

StatsTableModel::StatsTableModel(StatsGrid& grid, QObject* parent)
    : CoreTableModel(parent), grid_(grid) {}

void StatsTableModel::rowsReordered(const std::vector<size_t>& from) {
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // Inverts the mapping, since a persistent index knows its old row and needs the new one: from =
  // {2, 0, 1} gives to = {1, 2, 0}.
  std::vector<int> to(from.size());
  for (size_t row = 0; row < from.size(); ++row) {
    if (from[row] < to.size()) to[from[row]] = static_cast<int>(row);
  }
  const QModelIndexList before = persistentIndexList();
  QModelIndexList after;
  after.reserve(before.size());
  for (const QModelIndex& index : before) {
    const auto row = static_cast<size_t>(index.row());
    // An index whose old row lies outside the mapping becomes invalid.
    after.push_back(row < to.size() ? this->index(to[row], index.column()) : QModelIndex());
  }
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void StatsTableModel::cellsChanged(int firstRow, int lastRow, int firstColumn, int lastColumn) {
  // A row span that doesn't fit is dropped whole, not clipped: with 10 rows, 8 to 10 emits
  // nothing.
  if (firstRow < 0 || lastRow < firstRow || lastRow >= rowCount()) return;
  emit dataChanged(index(firstRow, firstColumn), index(lastRow, lastColumn));
}

QVariant StatsTableModel::data(const QModelIndex& index, int role) const {
  if (!inCore(index)) return {};
  const StatsGridRow& row = grid_.row(static_cast<size_t>(index.row()));
  const size_t column = static_cast<size_t>(index.column());
  const CellStyle& style = row.styles[column];
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromStdString(row.cells[column]);
    case Qt::TextAlignmentRole:
      if (column == 0) return Qt::AlignCenter;
      if (column <= 2) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
      return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
      return cellStyleData(style, role);
    case Qt::FontRole:
      // Without a font from the model, the view draws the cell in its own.
      if (!style.bold) return {};
      return boldChineseFont(10);
    default:
      return {};
  }
}

QVariant StatsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return CoreTableModel::headerData(section, orientation, role);
  return centredHeaderData(headerText(section), role);
}

QString StatsTableModel::headerText(int column) {
  static const std::array<const char*, kStatsColumnCount> kHeaders = {
      "选",       "组合形态", "组合项目",       "欲出概率", "所需注数",
      "出现次数", "当前遗漏", "出  现  图  例", ""};
  // Tested before the cast, which would turn a negative column into a huge index.
  if (column < 0 || static_cast<size_t>(column) >= kHeaders.size()) return {};
  return QString::fromUtf8(kHeaders[static_cast<size_t>(column)]);
}

int StatsTableModel::columnWidthTwips(int column) { return columnWidthFrom(kWidths, column); }

}  // namespace tolvane
