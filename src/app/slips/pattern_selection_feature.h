#pragma once

#include <QObject>
#include <functional>
#include <optional>

#include "app/slips/slip_services.h"
#include "slips/position_compound_slip.h"

namespace tolvane {

class StatsGrid;
class StatsTableModel;
class TaskRunner;

// The statistics grid's selection commands ("组合操作": 全选, 反选, 快选,
// 清除未选, 另存选定组合为投注单) and "验证组合". The row marks and colours
// live in the window's core StatsGrid; each command changes it through one
// core operation and refreshes the grid.
class PatternSelectionFeature : public QObject {
  Q_OBJECT

 public:
  // ballPanelDigits: the ball panel's digits for the position slip while
  // the panel is shown, nothing while it is hidden.
  PatternSelectionFeature(QObject* parent, CommandHandlers& commands, const SlipServices& services,
                          StatsGrid& grid, StatsTableModel& statsModel,
                          std::function<std::optional<PositionDigits>()> ballPanelDigits);

 private:
  void selectAll();
  void invertSelection();
  void quickSelect();
  void clearUnselected();
  void saveAsSlips();
  void verify();

  UserDialogue& user_;
  StatusDisplay& status_;
  HistoryDisplay& history_;
  const ProgramFolder& folder_;
  Settings& settings_;
  SlipList& slips_;
  SlipListModel& slipListModel_;
  TaskRunner& runner_;
  const std::string& userName_;
  StatsGrid& grid_;
  StatsTableModel& statsModel_;
  std::function<std::optional<PositionDigits>()> ballPanelDigits_;
};

}  // namespace tolvane
