#pragma once

#include <QObject>
#include <QPointer>
#include <array>
#include <utility>
#include <vector>

#include "app/grid/stats_grid_parts.h"
#include "app/twips.h"
#include "chart/trend_chart.h"

class QLabel;
class QPushButton;

namespace tolvane {

class FloatingPanel;
class ControlLayout;
class UserDialogue;
struct ChartFrames;
class TrendChartCanvas;

// The omission trend chart in frameZST / Frame4: the title and the four
// figures as labels, the plot painted from the core geometry, the arrows
// "<-" and "->". A right press on the drawing area's background closes it and
// gives the chart row its normal colours back; the value labels keep their
// tool tip whatever the tips switch says, and presses on any label or arrow
// never drag or close the panel. Made narrower than designed, the panel
// keeps the figures and the arrows at its edges and draws the plot closer
// together between them.
class TrendChartPanel : public QObject {
  Q_OBJECT

 public:
  TrendChartPanel(QObject* parent, const ChartFrames& frames, TwipScale scale,
                  const StatsGridParts& stats, UserDialogue& user);

  // 走势图: draws the chart of the chart row the grid remembers.
  void drawChartRow();

  const TrendChart& chart() const { return chart_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void closedByMouse();
  void shift(bool left);
  void showFigures();
  void fitToWidth();

  StatsGridParts stats_;
  UserDialogue& user_;
  TwipScale scale_;
  QWidget* panel_ = nullptr;  // frameZST
  int designedPanelWidth_ = 0;
  // What stands at the right edge, with its designed left edge in pixels.
  std::vector<std::pair<QWidget*, int>> atRightEdge_;
  TrendChart chart_;
  QPointer<QWidget> area_;  // Frame4
  QPointer<TrendChartCanvas> canvas_;
  QLabel* title_ = nullptr;
  std::array<QLabel*, 4> values_{};  // 出现次数, 最大遗漏, 平均遗漏, 当前遗漏
  QPushButton* left_ = nullptr;      // "<-"
  QPushButton* right_ = nullptr;     // "->"
};

// The chart's outer panel frameZST, hidden, at its designed place in the
// window's client area, and its drawing area Frame4 (which drags frameZST);
// TrendChartPanel fills them.
struct ChartFrames {
  FloatingPanel* panel = nullptr;  // frameZST
  FloatingPanel* area = nullptr;   // Frame4
};
ChartFrames createChartFrames(ControlLayout& layout);

}  // namespace tolvane
