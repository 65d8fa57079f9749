#pragma once

#include <QDialog>
#include <QSize>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/task_runner.h"
#include "backtest/backtest_run.h"
#include "history/draw_history.h"

class QCheckBox;
class QHideEvent;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableView;
class QTimer;

namespace tolvane {

class BacktestChart;
class BacktestTableModel;
class HistoryDisplay;
class ProgramFolder;
class Settings;
class StatsGrid;
class UserDialogue;

// What the backtest takes from the window: the draws, the grid's marked
// items, the parameter box's T, the task runner, the boxes and cues.
struct BacktestServices {
  UserDialogue& user;
  HistoryDisplay& history;
  TaskRunner& runner;
  const ProgramFolder& folder;
  Settings& settings;
  const StatsGrid& grid;
  std::function<int()> omissionCount;
};

// "策略回测": the rule (the grid's marked items, the top K rows or a
// threshold), the issue range, T and the multiple; "开始" runs the backtest
// through the window's task runner while the window keeps painting, "取消"
// ends it and clears the last result, saying "已取消"; the table, the totals
// with the rule that made them, the chance baseline and the prize rules,
// the two charts and "导出" show the last finished result. The panel can be
// resized, the table taking the room, and opens at the size it was left at.
class BacktestPanel : public QDialog {
  Q_OBJECT

 public:
  BacktestPanel(QWidget& window, const BacktestServices& services);
  ~BacktestPanel() override;

  // Takes the marked items and T from the window's grid and parameter box.
  void takeFromWindow();
  bool running() const { return running_; }
  const BacktestResult& result() const { return result_; }

  void start();
  void cancel();
  void exportTable();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void reject() override;

 private:
  BacktestPlan planFromControls() const;
  void showPlan(const BacktestPlan& plan);
  void showItems();
  void finishRun(TaskOutcome<BacktestResult> outcome);
  void showResult();
  void setRunning(bool running);
  void refreshFormControls();
  void restoreSize();
  void saveSize();

  UserDialogue& user_;
  HistoryDisplay& history_;
  TaskRunner& runner_;
  const ProgramFolder& folder_;
  Settings& settings_;
  const StatsGrid& grid_;
  std::function<int()> omissionCount_;
  std::vector<std::string> markedItems_;

  QComboBox* form_ = nullptr;
  QLabel* items_ = nullptr;
  QPushButton* takeFromGrid_ = nullptr;
  QCheckBox* optimise_ = nullptr;
  QLineEdit* optimiseRange_ = nullptr;
  QSpinBox* top_ = nullptr;
  QLineEdit* family_ = nullptr;
  QComboBox* column_ = nullptr;
  QSpinBox* minimum_ = nullptr;
  QSpinBox* omission_ = nullptr;
  QSpinBox* last_ = nullptr;
  QLineEdit* from_ = nullptr;
  QLineEdit* to_ = nullptr;
  QLabel* rangeNote_ = nullptr;
  QSpinBox* multiple_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* export_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QTableView* table_ = nullptr;
  QLabel* totals_ = nullptr;
  BacktestChart* netChart_ = nullptr;
  BacktestChart* hitChart_ = nullptr;
  BacktestTableModel* model_ = nullptr;
  QTimer* progressTimer_ = nullptr;

  // How far the running job has got, written by its worker.
  struct Progress {
    std::atomic<size_t> done{0};
    std::atomic<size_t> total{0};
  };
  std::shared_ptr<Progress> progressShared_;
  bool running_ = false;
  BacktestResult result_;  // the last finished run's, with the plan as it ran
  QSize savedSize_;        // as the settings hold it, in pixels
};

}  // namespace tolvane
