/*
 * Builds the window in a fixed order, keeps the commands enabled or disabled to suit the running
 * job, and carries out the small services that features ask of it. Construction goes from scale
 * and font through controls, panels, bars and menus to the task runner and the features, with
 * later steps using pointers set by earlier ones. When a job starts or ends, the runner's signal
 * reaches setHistoryBusy, which recomputes the command states and then tells the listeners.
 * Positions come in as twips measured from above the tool bar and are turned into pixels of the
 * client widget below it.
 */
#include "app/main_window.h"

// The window's composition: its controls, each made by the feature that
// owns it, and the command states.
#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>

#include "app/balls/ball_panel_view.h"
#include "app/chart/trend_chart_panel.h"
#include "app/dialogs.h"
#include "app/floating_panel.h"
#include "app/grid/stats_grid_controls.h"
#include "app/history/history_grid_controls.h"
#include "app/items/item_list_controls.h"
#include "app/panel_places.h"
#include "app/parameter_panel.h"
#include "app/pictures.h"
#include "app/plans/plan_panel_arranger.h"
#include "app/plans/plan_panel_controls.h"
#include "app/slips/slip_list_controls.h"
#include "app/sound_cues.h"
#include "app/task_runner.h"
#include "history/history_file.h"
#include "stats/run_memory.h"
#include "view/fonts.h"
#include "view/frozen_column_table_view.h"
#include "view/history_table_model.h"
#include "view/item_list_model.h"
#include "view/qt_text.h"
#include "view/slip_list_model.h"
#include "view/stats_grid_view.h"
#include "view/stats_table_model.h"

namespace tolvane {

MainWindow::MainWindow(ProgramFolder folder, Dialogs& dialogs, SoundPlayer& sounds, QWidget* parent)
    : QMainWindow(parent), folder_(std::move(folder)), dialogs_(dialogs), sounds_(sounds) {
  setObjectName(QStringLiteral("CP3d"));
  // The scale must be known before the first conversion to pixels. At 96 dots per inch a pixel is
  // 15 twips, so the size 22800 by 14430 gives 1520 by 962 pixels. With no screen the default
  // scale stays.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    scale_ = TwipScale(screen->logicalDotsPerInch());
  }
  setFont(windowFont());
  setWindowIcon(programIcon());
  // The caption starts with a count of 0 because the history model does not exist yet, so
  // refreshCaption cannot be used here.
  setWindowTitle(QString::fromStdString(captionText(0)));
  resize(scale_.toPixels(22800), scale_.toPixels(14430));

  // Controls come first: the floating panels are placed by the geometry of the grid and slip list
  // made here, and the task runner takes the progress bar.
  buildControls();
  buildFloatingPanels();
  buildStatusBar();
  buildMenus();
  buildContextMenu();
  buildToolBar();

  taskRunner_ = std::make_unique<TaskRunner>(*this, *progress_);
  // The worker's own heap made ready while the window starts, so that the
  // first run does not pay for it.
  taskRunner_->prepareWorker(&prepareThisThreadForStatisticsRuns);
  connect(taskRunner_.get(), &TaskRunner::runningChanged, this, &MainWindow::setHistoryBusy);
  addCloseGuard([this] { return taskRunner_->mayClose(); });

  // A later registration for the same command replaces an earlier one, so a feature that sets one
  // of these three takes it over.
  setCommandHandler(Command::Exit, [this] { close(); });
  setCommandHandler(Command::ParameterPanel, [this] { showParameterPanel(); });
  setCommandHandler(Command::StatisticsRun, [this] { runStatistics(); });
  installFeatures();

  // A command with no handler stays visible but cannot be started.
  refreshCommandStates();
}

// A command needs both a handler and no job holding it. Setting a handler does not refresh the
// states, so one added after construction shows only at the next refresh.
void MainWindow::refreshCommandStates() {
  for (Command command : allCommands()) {
    setCommandEnabled(command,
                      handlers_.find(command) != handlers_.end() && !heldByTheJob(command));
  }
}

// History commands are held by any job, the others only if the job's scope covers what they
// change. With slips in scope but not the grid, CheckAllSlips is held while SelectAllPatterns
// stays available.
bool MainWindow::heldByTheJob(Command command) const {
  if (!historyBusy_) return false;
  const TaskScope scope = taskRunner_->scope();
  return readsOrChangesHistory(command) || (scope.grid && changesGrid(command)) ||
         (scope.slips && changesSlips(command));
}

// StatisticsRun and VerifyCombinations are also history commands and so are held by any job; the
// other four depend on the grid being in scope.
bool MainWindow::changesGrid(Command command) {
  switch (command) {
    case Command::StatisticsRun:
    case Command::VerifyCombinations:
    case Command::SelectAllPatterns:
    case Command::InvertPatternSelection:
    case Command::QuickSelect:
    case Command::ClearUnselectedPatterns:
      return true;
    default:
      return false;
  }
}

// CheckAllSlips, InvertSlipChecks and RemoveUncheckedSlips are held through this list alone; the
// rest are history commands as well. A new command that edits slips belongs here, or it stays
// available while a job holds them.
bool MainWindow::changesSlips(Command command) {
  switch (command) {
    case Command::SaveSelectionAsSlips:
    case Command::CheckAllSlips:
    case Command::InvertSlipChecks:
    case Command::RemoveUncheckedSlips:
    case Command::OptimiseSlips:
    case Command::StraightToGroup:
    case Command::GroupToStraight:
    case Command::PrizeCheck:
      return true;
    default:
      return false;
  }
}

bool MainWindow::readsOrChangesHistory(Command command) {
  switch (command) {
    case Command::UpdateResults:
    case Command::ImportDraws:
    case Command::StatisticsRun:
    case Command::VerifyCombinations:
    case Command::SaveSelectionAsSlips:
    case Command::OptimiseSlips:
    case Command::StraightToGroup:
    case Command::GroupToStraight:
    case Command::PrizeCheck:
    case Command::InvestmentPlans:
    case Command::OnlineUpgrade:
      return true;
    default:
      return false;
  }
}

// A repeated value is dropped, so the signal marks a real change. The flag is set before the
// refresh, which reads it, and listeners hear of the change once the commands are up to date. The
// job's scope is read during that refresh, so the runner must have set it before it reports
// running.
void MainWindow::setHistoryBusy(bool busy) {
  if (historyBusy_ == busy) return;
  historyBusy_ = busy;
  refreshCommandStates();
  emit historyBusyChanged(busy);
}

void MainWindow::addCloseGuard(std::function<bool()> mayClose) {
  closeGuards_.push_back(std::move(mayClose));
}

void MainWindow::refreshCaption() {
  setWindowTitle(QString::fromStdString(captionText(historyModel_->history().count())));
}

void MainWindow::setHistoryWidthTwips(int twips) {
  if (historyWidthTwips_ == twips) return;
  historyWidthTwips_ = twips;
  // The widened grid lies over the item list and the statistics grid until
  // it narrows again; nothing else moves.
  history_->resize(scale_.toPixels(twips), history_->height());
  // Narrowing needs only the resize above; the stacking order is left as it is.
  if (twips <= kHistoryDesignWidth) return;
  history_->raise();
  // The floating panels stay above it, in the order they had among
  // themselves (a copy: raising reorders the children).
  const QObjectList children = client_->children();
  // Qt lists children from bottom to top, so raising them in list order puts the topmost panel
  // last and back on top.
  for (QObject* child : children) {
    if (auto* panel = qobject_cast<FloatingPanel*>(child)) panel->raise();
  }
}

void MainWindow::setCommandHandler(Command command, std::function<void()> handler) {
  handlers_[command] = std::move(handler);
}

// Only the address is kept, so the desktop must outlive its use here. The report presenter is
// switched too, or reports would still open through the former one.
void MainWindow::setDesktop(Desktop& desktop) {
  desktop_ = &desktop;
  reports_.setDesktop(desktop);
}

// Defined here because the header only declares TaskRunner, and destroying the unique_ptr needs
// the complete type.
MainWindow::~MainWindow() = default;

void MainWindow::buildControls() {
  client_ = new QWidget(this);
  client_->setObjectName(QStringLiteral("client"));
  setCentralWidget(client_);

  historyModel_ = new HistoryTableModel(this);
  history_ = createHistoryGrid(*this, historyModel_);

  itemListModel_ = new ItemListModel(items_, this);
  itemList_ = createItemList(*this, itemListModel_);
  // Mouse events of a scrolling view go to its viewport, so the filter is installed there and not
  // on the view itself.
  itemList_->viewport()->installEventFilter(this);

  statsModel_ = new StatsTableModel(statsGrid_, this);
  stats_ = createStatsGrid(*this, statsModel_);
  connect(stats_, &StatsGridView::rightReleasedOnRow, this, &MainWindow::popUpContextMenu);

  progress_ = new QProgressBar(client_);
  progress_->setObjectName(QStringLiteral("jdt"));
  progress_->setRange(0, 100);
  progress_->setValue(0);
  progress_->setTextVisible(false);
  placeTwips(progress_, 4800, 10860, 3465, 180);

  slipListModel_ = new SlipListModel(slips_, this);
  slipList_ = createSlipList(*this, slipListModel_);
  slipList_->viewport()->installEventFilter(this);
  slipViewer_ = createSlipViewer(*this);
  slipViewer_->viewport()->installEventFilter(this);
}

void MainWindow::buildFloatingPanels() {
  const ParameterPanelControls parameters = createParameterPanel(*this);
  parameterFrame_ = parameters.frame;
  ballPanelCheck_ = parameters.ballPanel;
  noTipsCheck_ = parameters.noTips;
  noSoundsCheck_ = parameters.noSounds;
  regroupButton_ = parameters.regroup;
  omissionDrawsBox_ = parameters.omissionDraws;
  connect(ballPanelCheck_, &QCheckBox::toggled, this, &MainWindow::onBallPanelCheckToggled);
  connect(noTipsCheck_, &QCheckBox::toggled, this, &MainWindow::onNoTipsCheckToggled);
  connect(regroupButton_, &QPushButton::clicked, this, &MainWindow::regroupRandomly);

  ballPanelFrame_ = createBallPanelFrame(*this);
  // Closing goes through the check box: clearing it fires toggled, whose handler hides the frame,
  // so the box and the panel agree.
  connect(ballPanelFrame_, &FloatingPanel::closedByMouse, this,
          [this] { ballPanelCheck_->setChecked(false); });

  const ChartFrames chart = createChartFrames(*this);
  chartWindowFrame_ = chart.panel;
  chartFrame_ = chart.area;

  planFrame_ = createPlanPanelFrame(*this);

  // The placer gets a function, not fixed values, because the layout resizes the grid and slip
  // controls later; each call reads the geometry of that moment.
  auto* placer = new PanelPlacer(*client_, [this] {
    PanelLandmarks landmarks;
    landmarks.client = client_->size();
    landmarks.statsGrid = stats_->geometry();
    landmarks.statsHeadingHeight = stats_->horizontalHeader()->height();
    landmarks.slipList = slipList_->geometry().united(slipViewer_->geometry());
    return landmarks;
  });
  placer->add(parameterFrame_, &parameterPanelStart);
  placer->add(ballPanelFrame_, &ballPanelStart);
  placer->add(chartWindowFrame_, &chartPanelStart, &chartPanelSize);
  // The narrow size is worked out once, when the lambda is made, and relies on the scale set in
  // the constructor.
  placer->add(planFrame_, &planPanelStart,
              [narrow = planPanelNarrowSize(twipScale())](const QSize& designed,
                                                          const PanelLandmarks& landmarks) {
                return planPanelSize(designed, narrow, landmarks);
              });
}

// The widget is remembered so that the no-tips box can blank its tip later; it must therefore live
// as long as the window.
void MainWindow::setDesignedTip(QWidget* widget, const QString& tip) {
  widget->setToolTip(tip);
  designedTips_.emplace_back(widget, tip);
}

// The progress bar's top of 10860 becomes 9975 once the 885 of the tool bar is taken off, which is
// 665 pixels at 96 dots per inch.
void MainWindow::placeTwips(QWidget* widget, int left, int top, int width, int height) {
  widget->setGeometry(scale_.toPixels(left, top - kToolBarHeight, width, height));
}

// The inverse of movePanelTwips: a panel at the very top of the client widget reports 885, not 0.
QPoint MainWindow::panelPositionTwips(const QWidget* panel) const {
  return {scale_.toTwips(panel->x()), scale_.toTwips(panel->y()) + kToolBarHeight};
}

void MainWindow::movePanelTwips(QWidget* panel, int left, int top) {
  panel->move(scale_.toPixels(left), scale_.toPixels(top - kToolBarHeight));
}

// An empty history gives an empty string, as there is no latest draw to ask.
std::string MainWindow::latestDrawIssue() const {
  const DrawHistory& history = historyModel_->history();
  return history.empty() ? std::string() : history.latest().issue;
}

// The connection ends when the context object is destroyed, so a reaction cannot run on a feature
// that is gone.
void MainWindow::whenHistoryBusyChanges(QObject* context, std::function<void(bool)> reaction) {
  connect(this, &MainWindow::historyBusyChanged, context, std::move(reaction));
}

// Panels count from 1: panel 4 is element 3 of the array, while 0 and 5 give an empty string.
QString MainWindow::panelText(int panel) const {
  if (panel < 1 || panel > static_cast<int>(panels_.size())) return {};
  return panels_[static_cast<size_t>(panel - 1)]->text();
}

void MainWindow::setPanelText(int panel, const std::string& text) {
  if (panel < 1 || panel > static_cast<int>(panels_.size())) return;
  panels_[static_cast<size_t>(panel - 1)]->setText(QString::fromStdString(text));
}

const DrawHistory& MainWindow::history() const { return historyModel_->history(); }

// Asks whether the panel itself was hidden, so it still counts as shown while the whole window is
// minimised or in the tray.
bool MainWindow::ballPanelShown() const { return !ballPanelFrame_->isHidden(); }

void MainWindow::playCue(SoundCue cue) {
  if (cue == SoundCue::None || noSoundsCheck_->isChecked()) return;
  sounds_.play(cue);
}

// Also reached from the tray icon, hence the check here: a disabled window offers no menu, just as
// runCommand refuses to run. The call returns at once, without waiting for a choice.
void MainWindow::popUpContextMenu(const QPoint& globalPos) {
  if (!isEnabled()) return;
  gridContextMenu_->popup(globalPos);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // The filter sees the release before the list does, so the view is built from the event queue,
    // after the list has dealt with the click.
    if (watched == itemList_->viewport()) {
      // Any button: the view follows the entry selected by the click.
      QMetaObject::invokeMethod(this, &MainWindow::showSelectedItem, Qt::QueuedConnection);
    } else if (mouse->button() == Qt::RightButton &&
               (watched == slipList_->viewport() || watched == slipViewer_->viewport())) {
      // Returning true keeps the release from the list or viewer, which would otherwise handle it
      // as well.
      popUpContextMenu(mouse->globalPosition().toPoint());
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace tolvane
