/*
 * Builds the trend chart's window parts and ties them to the chosen row of the statistics grid.
 * drawChartRow hands that row's cells to chart_, then reads title, figures and arrow visibility
 * back from its geometry and shows the panel. The arrows shift chart_ and repaint the canvas;
 * closing by mouse clears it and tells the grid interaction. An event filter refits the controls
 * when the panel is resized and supplies the tips for the painted value labels. createChartFrames
 * makes the two nested frames, which must exist before the panel object.
 */
#include "app/chart/trend_chart_panel.h"

#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolTip>
#include <algorithm>

#include "app/chart/trend_chart_canvas.h"
#include "app/feature_services.h"
#include "app/floating_panel.h"
#include "grid/stats_grid.h"
#include "grid/stats_grid_interaction.h"
#include "view/fonts.h"
#include "view/stats_table_model.h"

namespace tolvane {

namespace {

constexpr double kFigureFontPoints = 9;

QString qs(const char* utf8) { return QString::fromUtf8(utf8); }

// One caption with its value label beside it; left and top are the caption's, in twips inside the
// drawing area.
struct FigurePlace {
  const char* captionName;
  const char* caption;
  const char* valueName;
  int left;
  int top;
  const char* colour;
};

// In the order of TrendChartPanel::values_.
constexpr std::array<FigurePlace, 4> kFigures = {{
    {"Label2_3", "出现次数", "Label1_5", 120, 120, "#FFFF00"},
    {"Label2_4", "最大遗漏", "Label1_4", 120, 450, "#00FFFF"},
    {"Label2_6", "平均遗漏", "Label1_2", 12780, 120, "#FF80FF"},
    {"Label2_5", "当前遗漏", "Label1_3", 12780, 450, "#FFE0C0"},
}};
// For the right-hand figures the value starts at 12780 + 780 = 13560 and ends at 13560 + 555 =
// 14115.
constexpr int kValueOffset = 780;  // value left - caption left
constexpr int kValueWidth = 555;
constexpr int kLabelHeight = 225;
constexpr int kAreaMargin = 120;  // the drawing area inside the panel
constexpr int kTitleLeft = 1830;
constexpr int kTitleWidth = 10695;
constexpr int kCloseSide = 270;
// The button ends at 12480 + 270 = 12750, just short of the right-hand figures at 12780.
constexpr int kCloseLeft = 12480;

QFont figureFont() {
  QFont font = windowFont();
  font.setPointSizeF(kFigureFontPoints);
  return font;
}

}  // namespace

TrendChartPanel::TrendChartPanel(QObject* parent, const ChartFrames& frames, TwipScale scale,
                                 const StatsGridParts& stats, UserDialogue& user)
    : QObject(parent), stats_(stats), user_(user), scale_(scale), panel_(frames.panel) {
  // Taken as the full width that fitToWidth() measures against, so the panel must still have its
  // designed size here.
  designedPanelWidth_ = panel_->width();
  FloatingPanel* area = frames.area;
  area_ = area;
  frames.panel->setAccessibleName(qs("遗漏走势图"));
  area->setAccessibleName(qs("遗漏走势图绘图区"));
  const auto place = [&](QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(scale.toPixels(left, top, width, height));
  };

  // Created before the labels and buttons, because later siblings stack above earlier ones and
  // would otherwise be covered by the plot.
  canvas_ = new TrendChartCanvas(chart_, scale.dpi(), area);
  canvas_->setAccessibleName(qs("遗漏走势曲线"));
  place(canvas_, 0, 0, static_cast<int>(TrendChartGeometry::kAreaWidth),
        static_cast<int>(TrendChartGeometry::kAreaHeight));
  // Value labels are painted and are no widgets, so the area has to ask whether a point lies on
  // one. The canvas sits at the area's origin, so the point needs no mapping.
  area->setPaintedControls(
      [this](const QPoint& point) { return canvas_ != nullptr && canvas_->valueLabelAt(point); });
  area->installEventFilter(this);

  title_ = new QLabel(qs("走势图"), area);
  title_->setObjectName(QStringLiteral("Label3_6"));
  title_->setAlignment(Qt::AlignCenter);
  title_->setFont(boldChineseFont(10.5));
  title_->setStyleSheet(QStringLiteral("color: #00FF00; background: transparent;"));
  // The title's text is what a screen reader reads (no name of its own).
  place(title_, kTitleLeft, 270, kTitleWidth, kLabelHeight);

  for (size_t i = 0; i < kFigures.size(); ++i) {
    const FigurePlace& figure = kFigures[i];
    const QString style = QStringLiteral("color: %1; background: transparent;").arg(figure.colour);
    auto* caption = new QLabel(qs(figure.caption), area);
    caption->setObjectName(QString::fromLatin1(figure.captionName));
    caption->setFont(figureFont());
    caption->setStyleSheet(style);
    caption->setAccessibleName(qs(figure.caption));
    place(caption, figure.left, figure.top, kValueOffset, kLabelHeight);
    auto* value = new QLabel(QStringLiteral("0000"), area);
    value->setObjectName(QString::fromLatin1(figure.valueName));
    value->setFont(figureFont());
    value->setStyleSheet(style);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setAccessibleName(qs(figure.caption));
    place(value, figure.left + kValueOffset, figure.top, kValueWidth, kLabelHeight);
    values_[i] = value;
    // Picks the figures right of the title: 12780 is past 1830, 120 is not. Their designed x is
    // stored, since fitToWidth() always starts from it.
    if (figure.left > kTitleLeft) {
      atRightEdge_.emplace_back(caption, caption->x());
      atRightEdge_.emplace_back(value, value->x());
    }
  }

  left_ = new QPushButton(QStringLiteral("<-"), area);
  left_->setObjectName(QStringLiteral("Command3_2"));
  left_->setAccessibleName(QStringLiteral("<-"));
  left_->setAccessibleDescription(qs("走势图右移"));
  left_->setStyleSheet(QStringLiteral("QPushButton { background-color: #FFC080; }"));
  place(left_, 120, 2940, 405, 375);
  right_ = new QPushButton(QStringLiteral("->"), area);
  right_->setObjectName(QStringLiteral("Command3_1"));
  right_->setAccessibleName(QStringLiteral("->"));
  right_->setAccessibleDescription(qs("走势图左移"));
  right_->setStyleSheet(QStringLiteral("QPushButton { background-color: #00FFFF; }"));
  place(right_, 13710, 2940, 405, 375);
  atRightEdge_.emplace_back(right_, right_->x());
  // Both arrows stay hidden until drawChartRow() finds that the chart needs them.
  left_->hide();
  right_->hide();
  // The arrows name the way to look, so the plot moves the other way: "<-" shifts it right and
  // "->" shifts it left.
  connect(left_, &QPushButton::clicked, this, [this] { shift(false); });
  connect(right_, &QPushButton::clicked, this, [this] { shift(true); });

  connect(area, &FloatingPanel::closedByMouse, this, &TrendChartPanel::closedByMouse);
  // Installed after everything that fitToWidth() touches has been created, since a resize may call
  // it from here on.
  panel_->installEventFilter(this);
}

// Lays the controls out from the designed places each time, so repeated resizing does not add up.
// At 96 dpi the designed panel is 14475 / 15 = 965 pixels wide; at 865 narrower is 100, and the
// right arrow moves from 914 to 814. A panel wider than designed gives 0 and keeps the designed
// layout.
void TrendChartPanel::fitToWidth() {
  // Everything right of the title moves left by what the panel gave up.
  const int narrower = std::max(0, designedPanelWidth_ - panel_->width());
  const QRect designedArea =
      scale_.toPixels(kAreaMargin, kAreaMargin, static_cast<int>(TrendChartGeometry::kAreaWidth),
                      static_cast<int>(TrendChartGeometry::kAreaHeight));
  const int areaWidth = designedArea.width() - narrower;
  // Only the right edge is pulled in; the margin on the left stays.
  area_->setGeometry(designedArea.adjusted(0, 0, -narrower, 0));
  canvas_->resize(areaWidth, canvas_->height());
  // Squeezes the whole plot into the narrower canvas: an area at three quarters of its designed
  // width gives 0.75. The height is untouched.
  canvas_->setWidthScale(static_cast<double>(areaWidth) / designedArea.width());
  title_->resize(scale_.toPixels(kTitleWidth) - narrower, title_->height());
  for (const auto& [widget, designedLeft] : atRightEdge_)
    widget->move(designedLeft - narrower, widget->y());
  // The close button is not in atRightEdge_, as the area owns it and places it through its own
  // call.
  static_cast<FloatingPanel*>(area_.data())
      ->moveCloseButton(QPoint(scale_.toPixels(kCloseLeft) - narrower, 0));
}

void TrendChartPanel::drawChartRow() {
  QWidget* panel = panel_;
  const StatsGrid& grid = stats_.grid;
  const auto row = stats_.interaction.chartRow();
  // With no chosen row, or one past the end of the grid, the chart, the panel and the sound are
  // all left alone.
  if (!row || *row >= grid.rowCount()) return;
  const StatsRowCells& cells = grid.row(*row).cells;
  // Has to come first: the title, the figures and the arrows below are read from the geometry it
  // produces.
  chart_.draw(cells[kStatsItemColumn], cells[kStatsLabelColumn], cells[kStatsLegendColumn]);

  const TrendChartGeometry& geometry = chart_.geometry();
  title_->setText(QString::fromStdString(geometry.title));
  showFigures();
  left_->setVisible(geometry.arrowsVisible);
  right_->setVisible(geometry.arrowsVisible);
  canvas_->update();
  // Shown only once the content is ready, then raised above sibling panels that may cover it.
  panel->show();
  panel->raise();
  user_.playCue(SoundCue::Ok);
}

void TrendChartPanel::showFigures() {
  const TrendChartGeometry& geometry = chart_.geometry();
  // Must keep the order of kFigures, because the same index picks the caption, the label and the
  // text: hits, maximum, average, current.
  const std::array<const std::string*, 4> texts = {&geometry.hitCount, &geometry.maxOmission,
                                                   &geometry.averageOmission,
                                                   &geometry.currentOmission};
  for (size_t i = 0; i < values_.size(); ++i) {
    const QString value = QString::fromStdString(*texts[i]);
    values_[i]->setText(value);
    // Read as "出现次数：3", not as the caption alone.
    values_[i]->setAccessibleName(qs(kFigures[i].caption) + qs("：") + value);
  }
}

// The flag gives the direction the plot moves in, not the arrow that was pressed. Only the canvas
// needs repainting; the figures do not depend on the shift.
void TrendChartPanel::shift(bool left) {
  if (left) {
    chart_.shiftLeft();
  } else {
    chart_.shiftRight();
  }
  canvas_->update();
}

// Empties the plot and ends the chart in the grid's interaction. The row is asked for after
// closeChart(), so that its cells are redrawn in the closed state; if there is none, no cells are
// refreshed.
void TrendChartPanel::closedByMouse() {
  chart_.clear();
  canvas_->update();
  StatsGridInteraction& interaction = stats_.interaction;
  interaction.closeChart();
  if (const auto row = interaction.chartRow()) {
    stats_.model.cellsChanged(static_cast<int>(*row), static_cast<int>(*row));
  }
}

// Watches two objects: the panel for resizes, which are still passed on, and the area for tip
// requests.
bool TrendChartPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == panel_ && event->type() == QEvent::Resize) fitToWidth();
  if (watched == area_ && canvas_ != nullptr && event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    if (canvas_->valueLabelAt(help->pos())) {
      QToolTip::showText(help->globalPos(), qs(TrendChartCanvas::kValueLabelTip), area_);
      // Marks the request as handled, so the area's own tip does not replace this one. Anywhere
      // else the event goes on and that tip can appear.
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

// Creates the grey outer panel and the black drawing area inside it, leaving a margin of 120 twips
// at the left and top. The caller receives both frames and passes them to TrendChartPanel.
ChartFrames createChartFrames(ControlLayout& layout) {
  const TwipScale scale = layout.twipScale();
  ChartFrames frames;
  frames.panel = createColouredPanel(layout, QStringLiteral("frameZST"), QStringLiteral("#808080"),
                                     5010, 2910, 14475, 6225);
  frames.area = new FloatingPanel(frames.panel);
  frames.area->setObjectName(QStringLiteral("Frame4"));
  frames.area->setStyleSheet(QStringLiteral("QFrame#Frame4 { background-color: black; }"));
  // The area lies over the panel and receives the mouse there, so it is told to move the panel and
  // not itself.
  frames.area->setMovedWidget(frames.panel);
  frames.area->setGeometry(scale.toPixels(kAreaMargin, kAreaMargin,
                                          static_cast<int>(TrendChartGeometry::kAreaWidth),
                                          static_cast<int>(TrendChartGeometry::kAreaHeight)));
  layout.setDesignedTip(frames.area, qs("可拖动，右击关闭"));
  // The figures fill the top right corner: the button stands left of them,
  // above the title.
  frames.area->addCloseButton(qs("遗漏走势图"), scale.toPixels(kCloseSide), 0,
                              QPoint(scale.toPixels(kCloseLeft), 0));
  return frames;
}

}  // namespace tolvane
