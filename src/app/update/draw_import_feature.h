#pragma once

#include <QObject>
#include <functional>

#include "app/task_runner.h"
#include "history/draw_import.h"

class QAction;
class QWidget;

namespace tolvane {

class CommandHandlers;
class HistoryDisplay;
class ProgramFolder;
class UserDialogue;

// Draws in and out of the history: "导入开奖数据…" (a file), "粘贴开奖数据…"
// and Ctrl+V over CPhistory (a results table from the clipboard, shown in a
// preview first), "导出开奖数据…" (CSV) and "撤销上次开奖数据更改" (the last
// change of any kind taken back, after a question naming its draws). Files are read and planned off
// the window thread; the imported rows appear in CPhistory like an update's.
class DrawImportFeature : public QObject {
  Q_OBJECT

 public:
  // The paste shortcut works over historyView; the menu entries join the
  // window's menu of "导入开奖数据…".
  DrawImportFeature(QWidget& window, QWidget& historyView, CommandHandlers& commands,
                    UserDialogue& user, HistoryDisplay& history, TaskRunner& runner,
                    const ProgramFolder& folder);

  void importDraws();
  void pasteDraws();
  void exportDraws();
  void undoLastChange();

 private:
  enum class Source { File, Clipboard };
  void prepare(Source source, std::function<DrawImportPreparation(const TaskControl&)> work);
  void finish(Source source, const TaskOutcome<DrawImportPreparation>& outcome);
  void apply(const DrawImportPlan& plan);

  UserDialogue& user_;
  HistoryDisplay& history_;
  TaskRunner& runner_;
  const ProgramFolder& folder_;
  QAction* pasteAction_ = nullptr;
  QAction* exportAction_ = nullptr;
  QAction* undoAction_ = nullptr;
};

}  // namespace tolvane
