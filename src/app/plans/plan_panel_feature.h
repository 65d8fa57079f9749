#pragma once

#include <QObject>
#include <functional>
#include <string>

#include "app/plans/plan_panel_controls.h"
#include "calendar/calendar_date.h"
#include "plans/plan_panel.h"

class QKeyEvent;

namespace tolvane {

class CommandHandlers;
class ControlLayout;
class FloatingPanel;
class HistoryDisplay;
class ProgramFolder;
class ReportPresenter;
class UserDialogue;
class PlanListModel;
class PlanNumbersModel;
class PlanTableModel;
struct PlanOrder;

// The investment-plan panel Framejh: the plan list, the plan table, the
// numbers grid and the parameters over the core panel state. Opened by the
// command "投资计划"; a slip viewed while it is shown fills it.
class PlanPanelFeature : public QObject {
  Q_OBJECT

 public:
  // Fills the plan panel frame with its controls.
  PlanPanelFeature(QObject* parent, FloatingPanel& frame, ControlLayout& layout,
                   CommandHandlers& commands, UserDialogue& user, HistoryDisplay& history,
                   ReportPresenter& reports, const ProgramFolder& folder);

  const PlanPanel& panel() const { return panel_; }
  // Today as the panel sees it (the local date unless a test sets one).
  void setToday(std::function<CalendarDate()> today) { today_ = std::move(today); }
  // A slip viewed in the slip list fills the panel while it is shown.
  void takeViewedSlip(const QString& slipName, const QString& slipText);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool keyPressed(QObject* watched, const QKeyEvent& key);
  void openPanel();
  void make();
  void viewCurrentEntry();
  void deleteUnchecked();
  // Asks for the new date (column 0) or issue (column 1) from a data row on.
  void editTableCell(int tableRow, int column);
  void beginMultipleEdit(const QModelIndex& index);
  void finishMultipleEdit();
  void orderCurrent();
  void orderAll();
  void present(const PlanOrder& order);

  // Plays the outcome's cue and shows its message.
  void tell(const Outcome& outcome);
  // Shows the core state: parameters, buttons, list, table and numbers.
  void refresh();
  void refreshNumbers();
  PlanClock clock() const;

  FloatingPanel& frame_;
  UserDialogue& user_;
  HistoryDisplay& history_;
  ReportPresenter& reports_;
  const ProgramFolder& folder_;
  PlanPanel panel_;
  // The slip whose values the panel took last: the plan "制作" makes is named
  // after it, whatever the slip list shows meanwhile.
  std::string handedOverSlip_;
  std::function<CalendarDate()> today_ = localToday;
  PlanListModel* listModel_ = nullptr;
  PlanTableModel* tableModel_ = nullptr;
  PlanNumbersModel* numbersModel_ = nullptr;
  PlanPanelControls controls_;
  int editedNumberRow_ = -1;
};

}  // namespace tolvane
