#include "view/number_column_fitter.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QStyle>
#include <QTableView>
#include <algorithm>

namespace tolvane {

namespace {

// What a slack column keeps at least, so that it never vanishes.
constexpr int kSmallestSlack = 40;

}  // namespace

NumberColumnFitter::NumberColumnFitter(QTableView* grid, std::vector<int> columns, int slackColumn)
    : QObject(grid), grid_(grid), columns_(std::move(columns)), slackColumn_(slackColumn) {
  for (int column : columns_) designed_.push_back(grid->columnWidth(column));
  widths_ = designed_;
  QAbstractItemModel* model = grid->model();
  connect(model, &QAbstractItemModel::modelReset, this, &NumberColumnFitter::fit);
  connect(model, &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int first, int last) { widen(first, last); });
  connect(model, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
            widen(topLeft.row(), bottomRight.row());
          });
  fit();
}

void NumberColumnFitter::setSlackWidth(int pixels) {
  slackWidth_ = pixels;
  applyWidths();
}

void NumberColumnFitter::fit() {
  widths_ = designed_;
  widen(0, grid_->model()->rowCount() - 1);
  applyWidths();
}

void NumberColumnFitter::widen(int firstRow, int lastRow) {
  bool wider = false;
  for (int row = std::max(firstRow, 0); row <= lastRow; ++row) {
    for (size_t i = 0; i < columns_.size(); ++i) {
      const int width = needed(row, columns_[i]);
      if (width > widths_[i]) {
        widths_[i] = width;
        wider = true;
      }
    }
  }
  if (wider) applyWidths();
}

int NumberColumnFitter::needed(int row, int column) const {
  const QModelIndex index = grid_->model()->index(row, column);
  const QString text = index.data(Qt::DisplayRole).toString();
  if (text.isEmpty()) return 0;
  const QVariant font = index.data(Qt::FontRole);
  const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : grid_->font());
  // The item view's text margin on both sides, and a pixel for the grid line.
  const int margin = grid_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid_) + 1;
  return metrics.horizontalAdvance(text) + 2 * margin + 1;
}

void NumberColumnFitter::applyWidths() {
  int extra = 0;
  for (size_t i = 0; i < columns_.size(); ++i) {
    grid_->setColumnWidth(columns_[i], widths_[i]);
    extra += widths_[i] - designed_[i];
  }
  if (slackColumn_ < 0 || slackWidth_ < 0) return;
  // A grid that scrolls sideways has room enough; one that fills its width
  // takes the room from the slack column.
  const bool fillsItsWidth = grid_->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff;
  const int slack = fillsItsWidth ? std::max(slackWidth_ - extra, kSmallestSlack) : slackWidth_;
  grid_->setColumnWidth(slackColumn_, slack);
}

}  // namespace tolvane
