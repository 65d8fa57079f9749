#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <map>

class QWidget;

namespace tolvane {

// What the floating panels must leave in sight, in the client area's pixels.
struct PanelLandmarks {
  QSize client;
  QRect statsGrid;
  int statsHeadingHeight = 0;
  QRect slipList;   // and the slip viewer below it
  QRect ballPanel;  // where the ball panel is (or will start); PanelPlacer fills it
};

// The places a floating panel first shows at, unless the user has moved it:
// over the rows of the statistics grid, below its headings, each clear of
// what is used with it. The parameter panel and the ball panel share the
// bottom of the grid; the chart stays above the ball panel, whose bet count
// tells what the chart's pattern would cost; the plan panel stays left of
// the slip list and its viewer, where the slips for a plan are clicked.
QPoint parameterPanelStart(const QSize& panel, const PanelLandmarks& landmarks);
QPoint ballPanelStart(const QSize& panel, const PanelLandmarks& landmarks);
QPoint chartPanelStart(const QSize& panel, const PanelLandmarks& landmarks);
QPoint planPanelStart(const QSize& panel, const PanelLandmarks& landmarks);

// The chart panel's width when it shows: no wider than the statistics grid,
// so that it lies over the grid alone and the lists left and right of the
// grid stay in sight, and never wider than designed. It narrows to
// kChartNarrowest of its designed width at most, past which its plot no
// longer reads: a grid narrower than that leaves no place clear of the
// lists anyway, and the chart keeps its designed width.
int chartPanelWidth(int designed, const PanelLandmarks& landmarks);
inline constexpr double kChartNarrowest = 0.6;
QSize chartPanelSize(const QSize& designed, const PanelLandmarks& landmarks);

// The plan panel's size when it shows: as designed where the statistics grid
// is as wide as that, else the grid's width with the panel's narrow layout
// (`narrow`: its narrowest width and its height), which stacks the plan table
// over the lists and parameters. A grid narrower than the narrow layout
// leaves no place clear of the lists; the panel then takes its narrowest
// width, which covers the least.
QSize planPanelSize(const QSize& designed, const QSize& narrow, const PanelLandmarks& landmarks);

// The place nearest to `panel` at which it lies wholly inside an area of
// the given size (its top left corner when it is larger).
QPoint keptInside(const QRect& panel, const QSize& area);

// Puts the floating panels of the client area at their starting places the
// first time they show at their designed places, and keeps every shown panel
// inside the client area when it shows and when the window changes size. A
// panel the user moved is left where it was put, within the area. A panel
// given a size rule takes that size each time it shows.
class PanelPlacer : public QObject {
  Q_OBJECT

 public:
  using Start = QPoint (*)(const QSize&, const PanelLandmarks&);
  using Size = std::function<QSize(const QSize& designed, const PanelLandmarks&)>;
  PanelPlacer(QWidget& clientArea, std::function<PanelLandmarks()> landmarks);

  // A panel at its designed place and size now (before any saved place is
  // restored).
  void add(QWidget* panel, Start start, Size size = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void keepInside(QWidget* panel);
  PanelLandmarks landmarks() const;

  QWidget& client_;
  std::function<PanelLandmarks()> landmarks_;
  struct Entry {
    QPoint designed;
    QSize designedSize;
    Start start;
    Size size;
  };
  std::map<QWidget*, Entry> panels_;
};

}  // namespace tolvane
