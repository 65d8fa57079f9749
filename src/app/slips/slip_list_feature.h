#pragma once

#include <QObject>
#include <string>

#include "app/slips/slip_services.h"
#include "slips/slip_conversion.h"

class QListView;
class QTextEdit;

namespace tolvane {

class TaskRunner;

// The slip list Listtzd and its viewer tzh: viewing a slip on a click, the
// "投单操作" commands (全选, 反选, 清除未选, 投单优选, 直选->组选, 组选->直选,
// 投单兑奖). Checks and the current entry live in the window's core SlipList.
class SlipListFeature : public QObject {
  Q_OBJECT

 public:
  SlipListFeature(QObject* parent, QListView& list, QTextEdit& viewer, CommandHandlers& commands,
                  const SlipServices& services);

 signals:
  // A slip was shown in the viewer: its name and its file's text.
  void slipViewed(const QString& slipName, const QString& slipText);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void viewCurrentSlip();
  void showHint();
  void checkAll();
  void invertChecks();
  void removeUnchecked();
  void optimise();
  void convert(SlipConversion conversion);
  void checkPrizes();
  void openResultsPage();

  QListView& list_;
  QTextEdit& viewer_;
  UserDialogue& user_;
  HistoryDisplay& history_;
  ReportPresenter& reports_;
  const ProgramFolder& folder_;
  Settings& settings_;
  SlipList& slips_;
  SlipListModel& slipListModel_;
  TaskRunner& runner_;
  const std::string& userName_;
};

}  // namespace tolvane
