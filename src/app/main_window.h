#pragma once

#include <QMainWindow>
#include <QSystemTrayIcon>
#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/command_table.h"
#include "app/feature_services.h"
#include "app/qt_desktop.h"
#include "app/reports/report_presenter.h"
#include "app/twips.h"
#include "balls/ball_panel.h"
#include "base/sound_cue.h"
#include "files/folder_lock.h"
#include "files/program_folder.h"
#include "files/settings.h"
#include "grid/stats_grid.h"
#include "grid/stats_grid_interaction.h"
#include "history/draw_history.h"
#include "slips/slip_list.h"
#include "stats/item_list.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QProgressBar;
class QPushButton;
class QTableView;
class QTextEdit;
class QToolBar;

namespace tolvane {

class Dialogs;
class FloatingPanel;
class ItemListModel;
class SlipListModel;
class HistoryTableModel;
class SoundPlayer;
class FrozenColumnTableView;
class StatsGridView;
class StatsTableModel;
class TaskRunner;
struct StatisticsRunResult;

// The program's one window, CP3d: the composition root. It owns every
// control and the core state behind them, and hands each feature (in its own
// files) only the services of app/feature_services.h and the controls that
// feature works on; its own command handlers call one core operation and
// refresh what it shows.
class MainWindow : public QMainWindow,
                   private ControlLayout,
                   private CommandHandlers,
                   private UserDialogue,
                   private StatusDisplay,
                   private HistoryDisplay {
  Q_OBJECT

 public:
  MainWindow(ProgramFolder folder, Dialogs& dialogs, SoundPlayer& sounds,
             QWidget* parent = nullptr);
  ~MainWindow() override;

  // Runs the start sequence before the window is first shown. False when no
  // user name was given: the program ends without showing the window and
  // without any shutdown step.
  bool start();

  // Shows the window in the state start restored (maximised by design).
  void showStarted();

  // 播放音效: plays a sound cue unless "关闭声音提示" is checked (None
  // plays nothing).
  void playCue(SoundCue cue) override;

  // Runs a command as its menu entry, context-menu entry or tool-bar button
  // would. Disabled commands do nothing.
  void runCommand(Command command);
  bool commandEnabled(Command command) const;

  // Builds the view of the item list's selected entry (a click on the list,
  // Enter, or the arrow keys at rest).
  void showSelectedItem();

  // The browser and document viewer of the desktop (tests put a double here).
  void setDesktop(Desktop& desktop);
  ReportPresenter& reports() { return reports_; }

  // The status-bar panel n (1..4).
  QString panelText(int panel) const;
  const std::string& userName() const { return userName_; }

  // The core state behind the controls, for the tests and benchmarks that
  // drive the window (its controls they find by object name): the statistics
  // rows, the position ball panel (Frame3) and whether it is shown, the slips
  // of the slip list.
  const StatsGrid& statsGrid() const { return statsGrid_; }
  StatsGrid& statsGrid() { return statsGrid_; }
  BallPanel& ballPanel() { return ballPanel_; }
  const BallPanel& ballPanel() const { return ballPanel_; }
  bool ballPanelShown() const;
  SlipList& slips() { return slips_; }

  bool trayAvailable() const;
  TwipScale twipScale() const override { return scale_; }

  // Lays the window out for its present size (also run on every resize).
  void layoutWindow();

  // Runs long work off the window thread and owns its progress and cancel
  // controls (app/task_runner.h).
  TaskRunner& taskRunner() { return *taskRunner_; }

  bool historyBusy() const override { return historyBusy_; }
  static constexpr int kHistoryDesignWidth = kDesignWidthTwips;
  static constexpr int kHistoryWideWidth = kWideWidthTwips;
  void setHistoryWidthTwips(int twips) override;
  int historyWidthTwips() const { return historyWidthTwips_; }

 signals:
  void historyBusyChanged(bool busy);
  // The window has closed and shut down: the program should end now, also
  // when the window was hidden in the tray (no last-window-closed then).
  void closedForGood();

  // A slip of the slip list was shown in the viewer: its name and its file's
  // text. The plan panel takes its values from here while it is shown.
  void slipViewed(const QString& slipName, const QString& slipText);
  // Start has read the settings (the ball panel's among them).
  void settingsRestored();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The services the features get (app/feature_services.h).
  QWidget* clientArea() const override { return client_; }
  void placeTwips(QWidget* widget, int left, int top, int width, int height) override;
  void setDesignedTip(QWidget* widget, const QString& tip) override;
  void setCommandHandler(Command command, std::function<void()> handler) override;
  Dialogs& dialogs() override { return dialogs_; }
  Desktop& desktop() override { return *desktop_; }
  void setPanelText(int panel, const std::string& text) override;
  const DrawHistory& history() const override;
  HistoryTableModel& historyModel() override { return *historyModel_; }
  std::string latestDrawIssue() const override;
  void refreshCaption() override;
  void scrollHistoryToLatest() override;
  void whenHistoryBusyChanges(QObject* context, std::function<void(bool)> reaction) override;

  // While a job reads or changes the draw history (every job of the task
  // runner), every command that reads or changes it is unavailable, and so
  // is every command that changes the grid or the slips the job holds.
  void setHistoryBusy(bool busy);
  static bool readsOrChangesHistory(Command command);
  static bool changesGrid(Command command);
  static bool changesSlips(Command command);
  bool heldByTheJob(Command command) const;
  // Asked before the window closes; false keeps it open (a feature that must
  // wind down first closes the window again when it is done).
  void addCloseGuard(std::function<bool()> mayClose);
  // The omission count T as the parameter box Text3 reads now.
  int omissionCount() const;

  // Heights in twips of the docked bars. Control positions count from the top
  // of the client area including the tool bar; the client widget starts below it.
  static constexpr int kToolBarHeight = 885;
  static constexpr int kStatusBarHeight = 465;

  // Construction of the controls.
  void buildControls();
  // Creates the window's features (each in its own files) and lets them set
  // their command handlers; one line a feature.
  void installFeatures();
  void buildFloatingPanels();
  void buildStatusBar();
  void buildMenus();
  void buildContextMenu();
  void buildToolBar();
  QAction* addCommandAction(QMenu* menu, const QString& caption, Command command);
  void setCommandEnabled(Command command, bool enabled);

  // Start and shutdown.
  void restoreSettings();
  void fillItemList();
  void setItemList(std::vector<std::string> entries);
  void loadHistory();
  void restoreSnapshot();
  void restoreWindowPlacement();
  void addTrayIcon();
  void shutdown();

  // Command handlers.
  void showParameterPanel();
  void runStatistics();
  void showRun(StatisticsRunResult result, std::chrono::steady_clock::time_point startTime,
               bool closing);
  void regroupRandomly();
  void onBallPanelCheckToggled(bool checked);
  void onNoTipsCheckToggled(bool checked);
  void onTrayActivated(QSystemTrayIcon::ActivationReason reason);
  void popUpContextMenu(const QPoint& globalPos);

  QPoint panelPositionTwips(const QWidget* panel) const;
  void movePanelTwips(QWidget* panel, int left, int top);
  void refreshCommandStates();

  ProgramFolder folder_;
  Dialogs& dialogs_;
  SoundPlayer& sounds_;
  QtDesktop systemDesktop_;
  Desktop* desktop_ = &systemDesktop_;
  ReportPresenter reports_{this, systemDesktop_, dialogs_};
  TwipScale scale_;
  std::string userName_;
  bool started_ = false;
  bool shutDown_ = false;
  // The folder is this window's from start to shutdown (see WindowLock).
  std::optional<WindowLock> windowLock_;
  // Read once at start, under the folder's locks; every setting the window
  // changes is written through it. A file that could not be read is never
  // written over.
  Settings settings_;
  bool snapshotReadable_ = true;
  bool layingOut_ = false;
  bool historyBusy_ = false;
  std::vector<std::function<bool()>> closeGuards_;
  Qt::WindowStates rememberedState_ = Qt::WindowNoState;

  // Controls (object names as the design names them).
  QWidget* client_ = nullptr;
  FrozenColumnTableView* history_ = nullptr;  // CPhistory
  HistoryTableModel* historyModel_ = nullptr;
  ItemList items_;
  ItemListModel* itemListModel_ = nullptr;
  QListView* itemList_ = nullptr;  // Listxm
  StatsGrid statsGrid_;
  StatsGridInteraction gridInteraction_{statsGrid_};
  BallPanel ballPanel_;
  StatsGridView* stats_ = nullptr;  // CPtjsj
  StatsTableModel* statsModel_ = nullptr;
  QProgressBar* progress_ = nullptr;  // jdt
  SlipList slips_;
  SlipListModel* slipListModel_ = nullptr;
  QListView* slipList_ = nullptr;            // Listtzd
  QTextEdit* slipViewer_ = nullptr;          // tzh
  FloatingPanel* parameterFrame_ = nullptr;  // parameters
  FloatingPanel* ballPanelFrame_ = nullptr;  // position ball panel
  FloatingPanel* chartWindowFrame_ = nullptr;
  FloatingPanel* chartFrame_ = nullptr;  // the chart frame inside frameZST
  FloatingPanel* planFrame_ = nullptr;
  QCheckBox* ballPanelCheck_ = nullptr;
  QCheckBox* noTipsCheck_ = nullptr;
  QCheckBox* noSoundsCheck_ = nullptr;
  QPushButton* regroupButton_ = nullptr;  // Command3(0)
  QLineEdit* omissionDrawsBox_ = nullptr;
  std::array<QLabel*, 4> panels_{};
  QMenu* gridContextMenu_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QSystemTrayIcon* tray_ = nullptr;
  std::map<Command, std::vector<QAction*>> actions_;
  std::map<Command, std::function<void()>> handlers_;
  std::vector<std::pair<QWidget*, QString>> designedTips_;

  int historyWidthTwips_ = kHistoryDesignWidth;
  // Last, so that it is the first to go: its worker is stopped before
  // anything else of the window is taken down.
  std::unique_ptr<TaskRunner> taskRunner_;
};

}  // namespace tolvane
