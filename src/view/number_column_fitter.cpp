#include "view/number_column_fitter.h"

#include <QAbstractItemModel>
#include <QFont>
#include <QFontMetrics>
#include <QStyle>
#include <QTableView>
#include <algorithm>

namespace tolvane {

namespace {

// What a slack column keeps at least, so that it never vanishes.
constexpr int kSmallestSlack = 40;

// What a number's text is made of.
constexpr char16_t kFigures[] = u"0123456789.%-+";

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
  // The item view's text margin on both sides, and a pixel for the grid line.
  const int margin =
      2 * (grid_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid_) + 1) + 1;
  bool wider = false;
  for (int row = std::max(firstRow, 0); row <= lastRow; ++row) {
    for (size_t i = 0; i < columns_.size(); ++i) {
      const QModelIndex index = grid_->model()->index(row, columns_[i]);
      const QString text = index.data(Qt::DisplayRole).toString();
      if (text.isEmpty()) continue;
      const QVariant font = index.data(Qt::FontRole);
      const Measure& measure = measureFor(font.isValid() ? font.value<QFont>() : grid_->font());
      // A number no wider than its length in the font's widest figures
      // needs no measuring when the column is that wide already: most of
      // a grid's thousands of cells.
      if (isNumberText(text) && text.size() * measure.widestFigure + margin <= widths_[i]) continue;
      const int width = measure.metrics.horizontalAdvance(text) + margin;
      if (width > widths_[i]) {
        widths_[i] = width;
        wider = true;
      }
    }
  }
  if (wider) applyWidths();
}

bool NumberColumnFitter::isNumberText(const QString& text) {
  return std::all_of(text.begin(), text.end(),
                     [](QChar c) { return QStringView(kFigures).contains(c); });
}

const NumberColumnFitter::Measure& NumberColumnFitter::measureFor(const QFont& font) {
  for (const Measure& known : measures_) {
    if (known.font == font) return known;
  }
  QFontMetrics metrics(font);
  int widest = 0;
  for (QChar c : QStringView(kFigures)) widest = std::max(widest, metrics.horizontalAdvance(c));
  return measures_.emplace_back(Measure{font, metrics, widest});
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
