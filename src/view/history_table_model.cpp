/*
 * Serves a table view from the draw history it owns, computing each cell on request through a
 * HistoryGridCells helper built over that history. Every change to the history rebuilds the helper
 * between the begin and end notifications, so views are told only once both agree. Rows appended
 * at run time are remembered by number, and data() styles them by a separate path. Model rows
 * count from 0, while the history and the remembered numbers count from 1.
 */
#include "view/history_table_model.h"
#include "platform/utf8_path.h"

#include <QBrush>
#include <QColor>

namespace tolvane {

namespace {

// A file's position here is also its pixmap's index in balls_, so both arrays need the same
// length.
constexpr std::array<std::string_view, 3> kBallFiles = {"ball.jpg", "ball1.jpg", "ball2.jpg"};

}  // namespace

HistoryTableModel::HistoryTableModel(QObject* parent)
    : QAbstractTableModel(parent), cells_(std::make_unique<HistoryGridCells>(history_)) {}

void HistoryTableModel::setHistory(DrawHistory history, const ProgramFolder& folder) {
  beginResetModel();
  history_ = std::move(history);
  // The marks are row numbers of the old history and would style unrelated draws in the new one.
  newRows_.clear();
  cells_ = std::make_unique<HistoryGridCells>(history_);
  for (size_t i = 0; i < kBallFiles.size(); ++i) {
    balls_[i] =
        QPixmap(QString::fromStdString(platform::utf8Text(folder.ballPicture(kBallFiles[i]))));
  }
  endResetModel();
}

void HistoryTableModel::appendDraw(const DrawRecord& draw, NewRowLook look) {
  // Taken before the append, because the same answer must pick the matching begin and end calls.
  const bool wasEmpty = history_.empty();
  const int row = static_cast<int>(history_.count());
  // An empty history shows one empty row, which the first draw takes over.
  if (wasEmpty) {
    beginResetModel();
  } else {
    beginInsertRows(QModelIndex(), row, row);
  }
  history_.append(draw);
  // The count already includes the new draw: with 5 draws before, the model row is 5 and the key
  // here is 6.
  newRows_[history_.count()] = look;
  cells_ = std::make_unique<HistoryGridCells>(history_);
  if (wasEmpty) {
    endResetModel();
  } else {
    endInsertRows();
    // Older rows' omission counts and ball pictures follow the new draw.
    emit dataChanged(index(0, 0), index(row, static_cast<int>(kHistoryColumnCount) - 1));
  }
}

void HistoryTableModel::truncate(size_t count) {
  if (count >= history_.count()) return;
  beginResetModel();
  std::vector<DrawRecord> kept(history_.draws().begin(),
                               history_.draws().begin() + static_cast<std::ptrdiff_t>(count));
  history_ = DrawHistory(std::move(kept));
  // With count 3, upper_bound finds the first key above 3, so marks on rows 1 to 3 stay.
  newRows_.erase(newRows_.upper_bound(count), newRows_.end());
  cells_ = std::make_unique<HistoryGridCells>(history_);
  endResetModel();
}

int HistoryTableModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  // An empty history still shows one empty row.
  return history_.empty() ? 1 : static_cast<int>(history_.count());
}

int HistoryTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(kHistoryColumnCount);
}

QVariant HistoryTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::TextAlignmentRole) return Qt::AlignCenter;
  // The placeholder row has no draw behind it, so history_.row(1) must not be reached.
  if (history_.empty()) return {};
  const auto row = static_cast<size_t>(index.row()) + 1;
  const auto column = static_cast<size_t>(index.column());
  const auto look = newRows_.find(row);
  const HistoryCell cell =
      look != newRows_.end() ? HistoryGridCells::newRowCell(history_.row(row), column, look->second)
                             : cells_->cell(row, column);
  switch (role) {
    case Qt::DisplayRole:
      if (cell.text.empty()) return {};
      return QString::fromStdString(cell.text);
    case Qt::BackgroundRole:
      if (!cell.background) return {};
      return QBrush(QColor::fromRgb(*cell.background));
    case Qt::ForegroundRole:
      if (!cell.foreground) return {};
      return QBrush(QColor::fromRgb(*cell.foreground));
    case BallPictureRole:
      for (size_t i = 0; i < kBallFiles.size(); ++i) {
        // A picture that failed to load is a null pixmap and falls through to the empty result.
        if (cell.ballPicture == kBallFiles[i] && !balls_[i].isNull()) return balls_[i];
      }
      return {};
    default:
      return {};
  }
}

QVariant HistoryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal)
    return QAbstractTableModel::headerData(section, orientation, role);
  if (role == Qt::DisplayRole) {
    return QString::fromStdString(HistoryGridCells::headerText(static_cast<size_t>(section)));
  }
  if (role == Qt::TextAlignmentRole) return Qt::AlignCenter;
  return {};
}

}  // namespace tolvane
