#pragma once

#include <QObject>

namespace tolvane {

class FrozenColumnTableView;
class HistoryDisplay;
class ProgramFolder;
class Settings;
class StatsGridView;
class UserDialogue;

// The history grid's mouse rules that belong to the draw data: hovering the
// newest issues widens CPhistory to show every column and hovering older
// ones (or the statistics grid) narrows it; the right button in the
// straight-number column types a draw in, anywhere else it opens the chart
// page.
class HistoryGridMouse : public QObject {
  Q_OBJECT

 public:
  HistoryGridMouse(QObject* parent, FrozenColumnTableView& historyView, StatsGridView& statsView,
                   UserDialogue& user, HistoryDisplay& display, const ProgramFolder& folder,
                   Settings& settings);

  void enterDrawManually();
  void openChartPage();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void hoverHistory(const QPoint& viewportPos);

  FrozenColumnTableView& historyView_;
  StatsGridView& statsView_;
  UserDialogue& user_;
  HistoryDisplay& history_;
  const ProgramFolder& folder_;
  Settings& settings_;
};

}  // namespace tolvane
