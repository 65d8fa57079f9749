#include "app/main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include "app/dialogs.h"
#include "app/floating_panel.h"
#include "app/fonts.h"
#include "app/pictures.h"
#include "app/sound_cues.h"
#include "history/history_file.h"
#include "view/ball_cell_delegate.h"
#include "view/frozen_column_table_view.h"
#include "view/history_table_model.h"
#include "view/slip_list_model.h"
#include "view/stats_grid_view.h"
#include "view/stats_table_model.h"

namespace tolvane {

namespace {

constexpr int kHistoryRowHeight = 255;
constexpr int kStatsRowHeight = 270;

QString qs(const char* utf8) { return QString::fromUtf8(utf8); }

// Cuts a text too long for its cell at the left.
class LeftElidingDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->textElideMode = Qt::ElideLeft;
  }
};

}  // namespace

MainWindow::MainWindow(ProgramFolder folder, Dialogs& dialogs, SoundPlayer& sounds, QWidget* parent)
    : QMainWindow(parent), folder_(std::move(folder)), dialogs_(dialogs), sounds_(sounds) {
  setObjectName(QStringLiteral("CP3d"));
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    scale_ = TwipScale(screen->logicalDotsPerInch());
  }
  setFont(windowFont());
  setWindowIcon(windowIcon());
  setWindowTitle(QString::fromStdString(captionText(0)));
  resize(scale_.toPixels(22800), scale_.toPixels(14430));

  buildControls();
  buildParameterPanel();
  buildFloatingPanels();
  buildStatusBar();
  buildMenus();
  buildContextMenu();
  buildToolBar();

  setCommandHandler(Command::Exit, [this] { close(); });
  setCommandHandler(Command::ParameterPanel, [this] { showParameterPanel(); });
  setCommandHandler(Command::StatisticsRun, [this] { runStatistics(); });
  installFeatures();

  // A command with no handler stays visible but cannot be started.
  refreshCommandStates();
}

void MainWindow::refreshCommandStates() {
  for (Command command : allCommands()) {
    setCommandEnabled(command, handlers_.find(command) != handlers_.end() &&
                                   !(historyBusy_ && readsOrChangesHistory(command)));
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
  if (twips > kHistoryDesignWidth) history_->raise();
}

void MainWindow::setCommandHandler(Command command, std::function<void()> handler) {
  handlers_[command] = std::move(handler);
}

void MainWindow::setDesktop(Desktop& desktop) {
  desktop_ = &desktop;
  reports_.setDesktop(desktop);
}

MainWindow::~MainWindow() = default;

void MainWindow::buildControls() {
  client_ = new QWidget(this);
  client_->setObjectName(QStringLiteral("client"));
  setCentralWidget(client_);

  historyModel_ = new HistoryTableModel(this);
  // The issue column stays in place while the digits scroll sideways.
  history_ = new FrozenColumnTableView(1, client_);
  history_->setObjectName(QStringLiteral("CPhistory"));
  history_->setModel(historyModel_);
  history_->setItemDelegate(new BallCellDelegate(history_));
  history_->verticalHeader()->hide();
  history_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  history_->verticalHeader()->setDefaultSectionSize(scale_.toPixels(kHistoryRowHeight));
  history_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  history_->horizontalHeader()->setMinimumSectionSize(1);
  history_->horizontalHeader()->setHighlightSections(false);
  history_->setSelectionMode(QAbstractItemView::SingleSelection);
  history_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The grid's own smaller font lets a seven-digit issue fit its 900 twips.
  QFont gridFont = windowFont();
  gridFont.setPointSizeF(9);
  history_->setFont(gridFont);
  history_->setStyleSheet(
      QStringLiteral("QTableView#CPhistory, QTableView#CPhistory QTableView"
                     " { background-color: #FFFFC0; gridline-color: #C0C0C0; }"
                     "QTableView#CPhistory::item, QTableView#CPhistory QTableView::item"
                     " { padding: 0px; }"));
  for (int column = 0; column < static_cast<int>(kHistoryColumnCount); ++column) {
    history_->setColumnWidth(
        column, scale_.toPixels(HistoryGridCells::columnWidthTwips(static_cast<size_t>(column))));
  }
  setDesignedTip(history_, qs("鼠标停在最近期号，可查看奖号分布图，停在最远期号关闭显示；"
                              "右击奖号区域手工输入最新数据；右击其他区域查看更多形态"));
  placeTwips(history_, 45, 900, historyWidthTwips_, 12585);

  itemList_ = new QListWidget(client_);
  itemList_->setObjectName(QStringLiteral("Listxm"));
  itemList_->setStyleSheet(
      QStringLiteral("QListWidget#Listxm { background-color: #FFD2C8; color: black; }"));
  setDesignedTip(itemList_, qs("组合项目列表，点击查看具体项目情况"));
  itemList_->viewport()->installEventFilter(this);
  placeTwips(itemList_, 2400, 900, 2025, 9060);

  statsModel_ = new StatsTableModel(statsGrid_, this);
  stats_ = new StatsGridView(client_);
  stats_->setObjectName(QStringLiteral("CPtjsj"));
  stats_->setModel(statsModel_);
  stats_->verticalHeader()->hide();
  stats_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  stats_->verticalHeader()->setDefaultSectionSize(scale_.toPixels(kStatsRowHeight));
  stats_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  stats_->horizontalHeader()->setMinimumSectionSize(0);
  stats_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  stats_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // A legend too long for its column keeps its end, the latest omissions;
  // every other column keeps its beginning.
  stats_->setTextElideMode(Qt::ElideRight);
  stats_->setItemDelegateForColumn(7, new LeftElidingDelegate(stats_));
  for (int column = 0; column < static_cast<int>(kStatsColumnCount); ++column) {
    stats_->setColumnWidth(column, scale_.toPixels(StatsTableModel::columnWidthTwips(column)));
  }
  stats_->setColumnHidden(8, true);
  // The right button's release opens the window's own menu (rightReleasedOnRow);
  // no other menu may come up from the grid or its headings.
  stats_->setContextMenuPolicy(Qt::PreventContextMenu);
  setDesignedTip(stats_, qs("点击列标执行排序，点击出现图例列查看该形态历史遗漏走势图"));
  connect(stats_, &StatsGridView::rightReleasedOnRow, this, &MainWindow::popUpContextMenu);
  placeTwips(stats_, 4470, 900, 10785, 9855);

  progress_ = new QProgressBar(client_);
  progress_->setObjectName(QStringLiteral("jdt"));
  progress_->setRange(0, 100);
  progress_->setValue(0);
  progress_->setTextVisible(false);
  placeTwips(progress_, 4800, 10860, 3465, 180);

  slipListModel_ = new SlipListModel(slips_, this);
  slipList_ = new QListView(client_);
  slipList_->setObjectName(QStringLiteral("Listtzd"));
  slipList_->setAccessibleName(qs("投注单列表"));
  slipList_->setModel(slipListModel_);
  slipList_->setSelectionMode(QAbstractItemView::SingleSelection);
  slipList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  slipList_->setUniformItemSizes(true);
  slipListModel_->attach(slipList_);
  slipList_->setStyleSheet(
      QStringLiteral("QListView#Listtzd { background-color: #FFFF80; color: #FF0000; }"));
  setDesignedTip(slipList_, qs("你的投注单，点击查看投单内容"));
  slipList_->setContextMenuPolicy(Qt::NoContextMenu);
  slipList_->viewport()->installEventFilter(this);
  placeTwips(slipList_, 15300, 900, 5220, 5550);

  slipViewer_ = new QTextEdit(client_);
  slipViewer_->setObjectName(QStringLiteral("tzh"));
  slipViewer_->setReadOnly(true);
  slipViewer_->setAccessibleName(qs("投注单内容"));
  slipViewer_->setContextMenuPolicy(Qt::NoContextMenu);
  slipViewer_->viewport()->installEventFilter(this);
  setDesignedTip(slipViewer_, qs("点击上面一份投注单，在此查看该投注单中的投注号码"));
  placeTwips(slipViewer_, 15300, 6480, 5220, 1740);
}

void MainWindow::buildParameterPanel() {
  frame1_ = new FloatingPanel(client_);
  frame1_->setObjectName(QStringLiteral("Frame1"));
  frame1_->setFrameShape(QFrame::Box);
  frame1_->setAutoFillBackground(true);
  setDesignedTip(frame1_, qs("点击拖动，右击关闭"));
  placeTwips(frame1_, 8010, 990, 4725, 2475);

  auto* caption = new QLabel(qs("参数设置"), frame1_);
  caption->setStyleSheet(QStringLiteral("color: #0000FF;"));
  caption->setAttribute(Qt::WA_TransparentForMouseEvents);
  caption->setGeometry(scale_.toPixels(120), scale_.toPixels(30), scale_.toPixels(1800),
                       scale_.toPixels(300));

  check1_ = new QCheckBox(qs("显示定位选择号球盘"), frame1_);
  check1_->setObjectName(QStringLiteral("Check1"));
  check1_->setGeometry(scale_.toPixels(240), scale_.toPixels(420), scale_.toPixels(2600),
                       scale_.toPixels(330));
  connect(check1_, &QCheckBox::toggled, this, &MainWindow::onCheck1Toggled);

  check3_ = new QCheckBox(qs("关闭功能提示"), frame1_);
  check3_->setObjectName(QStringLiteral("Check3"));
  check3_->setGeometry(scale_.toPixels(240), scale_.toPixels(810), scale_.toPixels(2000),
                       scale_.toPixels(330));
  connect(check3_, &QCheckBox::toggled, this, &MainWindow::onCheck3Toggled);

  check4_ = new QCheckBox(qs("关闭声音提示"), frame1_);
  check4_->setObjectName(QStringLiteral("Check4"));
  check4_->setGeometry(scale_.toPixels(240), scale_.toPixels(1200), scale_.toPixels(2000),
                       scale_.toPixels(330));

  regroupButton_ = new QPushButton(qs("随机分组"), frame1_);
  regroupButton_->setObjectName(QStringLiteral("Command3_0"));
  regroupButton_->setGeometry(scale_.toPixels(3000), scale_.toPixels(780), scale_.toPixels(1450),
                              scale_.toPixels(420));
  connect(regroupButton_, &QPushButton::clicked, this, &MainWindow::regroupRandomly);

  // The box sits in the gap the label leaves between its two halves.
  const QString before = qs("欲出指数统计近");
  const QString gap = qs("      ");
  auto* label = new QLabel(before + gap + qs("次遗漏"), frame1_);
  label->setObjectName(QStringLiteral("Label3"));
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  const int labelTop = scale_.toPixels(1740);
  label->move(scale_.toPixels(240), labelTop);
  label->adjustSize();
  text3_ = new QLineEdit(QStringLiteral("1"), frame1_);
  text3_->setObjectName(QStringLiteral("Text3"));
  text3_->setFrame(false);
  text3_->setAlignment(Qt::AlignCenter);
  text3_->setFont(boldChineseFont(12));
  text3_->setStyleSheet(QStringLiteral("QLineEdit { background-color: #FFFFC0; color: red; }"));
  const QFontMetrics metrics(label->font());
  text3_->setGeometry(label->x() + metrics.horizontalAdvance(before), labelTop - 3,
                      metrics.horizontalAdvance(gap), label->height() + 6);
  frame1_->hide();
}

void MainWindow::buildFloatingPanels() {
  frame3_ = new FloatingPanel(client_);
  frame3_->setObjectName(QStringLiteral("Frame3"));
  frame3_->setStyleSheet(QStringLiteral("QFrame#Frame3 { background-color: black; }"));
  frame3_->setFrameShape(QFrame::NoFrame);
  setDesignedTip(frame3_, qs("定位选择号球，可拖动，右击关闭"));
  placeTwips(frame3_, 2820, 960, 4890, 2505);
  connect(frame3_, &FloatingPanel::closedByMouse, this, [this] { check1_->setChecked(false); });
  frame3_->hide();

  frameZst_ = new FloatingPanel(client_);
  frameZst_->setObjectName(QStringLiteral("frameZST"));
  frameZst_->setStyleSheet(QStringLiteral("QFrame#frameZST { background-color: #808080; }"));
  placeTwips(frameZst_, 5010, 2910, 14475, 6225);
  frame4_ = new FloatingPanel(frameZst_);
  frame4_->setObjectName(QStringLiteral("Frame4"));
  frame4_->setStyleSheet(QStringLiteral("QFrame#Frame4 { background-color: black; }"));
  frame4_->setMovedWidget(frameZst_);
  frame4_->setGeometry(scale_.toPixels(120), scale_.toPixels(120), scale_.toPixels(14235),
                       scale_.toPixels(5985));
  setDesignedTip(frame4_, qs("可拖动，右击关闭"));
  frameZst_->hide();

  frameJh_ = new FloatingPanel(client_);
  frameJh_->setObjectName(QStringLiteral("Framejh"));
  frameJh_->setStyleSheet(QStringLiteral("QFrame#Framejh { background-color: #C00000; }"));
  frameJh_->setFrameShape(QFrame::NoFrame);
  setDesignedTip(frameJh_, qs("点击空白区域可拖动窗口，右击关闭"));
  placeTwips(frameJh_, 5160, 2670, 15045, 7545);
  frameJh_->hide();
}

void MainWindow::buildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("StatusBar1"));
  bar->setSizeGripEnabled(false);
  bar->setFixedHeight(scale_.toPixels(kStatusBarHeight));
  static constexpr std::array<int, 3> kPanelWidths = {4300, 3700, 5600};
  for (size_t i = 0; i < panels_.size(); ++i) {
    auto* panel = new QLabel(bar);
    panel->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    if (i < kPanelWidths.size()) {
      panel->setFixedWidth(scale_.toPixels(kPanelWidths[i]));
      bar->addWidget(panel);
    } else {
      // The last panel takes the rest of the width.
      bar->addWidget(panel, 1);
    }
    panels_[i] = panel;
  }
  panels_[1]->setText(qs("统计截止期号："));
  panels_[1]->setToolTip(qs("统计截止期号："));
  panels_[3]->setText(qs("彩市有风险，请谨慎加入！！！"));
  panels_[3]->setToolTip(qs("彩市有风险，请谨慎加入！！！"));
}

QAction* MainWindow::addCommandAction(QMenu* menu, const QString& caption, Command command) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(QString::fromUtf8(commandId(command).data(),
                                          static_cast<qsizetype>(commandId(command).size())) +
                        QStringLiteral("_") + QString::number(actions_[command].size()));
  connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
  actions_[command].push_back(action);
  return action;
}

void MainWindow::buildMenus() {
  QMenuBar* bar = menuBar();
  QMenu* drawData = bar->addMenu(qs("开奖数据"));
  addCommandAction(drawData, qs("更新数据"), Command::UpdateResults);
  addCommandAction(drawData, qs("导入开奖数据…"), Command::ImportDraws);
  drawData->addSeparator();
  addCommandAction(drawData, qs("退出"), Command::Exit);

  QMenu* stats = bar->addMenu(qs("执行统计"));
  addCommandAction(stats, qs("参数设置"), Command::ParameterPanel);
  addCommandAction(stats, qs("执行统计"), Command::StatisticsRun);
  stats->addSeparator();
  addCommandAction(stats, qs("验证组合"), Command::VerifyCombinations);

  QMenu* patterns = bar->addMenu(qs("组合操作"));
  addCommandAction(patterns, qs("全选"), Command::SelectAllPatterns);
  addCommandAction(patterns, qs("反选"), Command::InvertPatternSelection);
  addCommandAction(patterns, qs("快选"), Command::QuickSelect);
  patterns->addSeparator();
  addCommandAction(patterns, qs("清除未选"), Command::ClearUnselectedPatterns);
  patterns->addSeparator();
  addCommandAction(patterns, qs("另存选定组合为投注单"), Command::SaveSelectionAsSlips);

  QMenu* slips = bar->addMenu(qs("投单操作"));
  addCommandAction(slips, qs("全选"), Command::CheckAllSlips);
  addCommandAction(slips, qs("反选"), Command::InvertSlipChecks);
  slips->addSeparator();
  addCommandAction(slips, qs("清除未选"), Command::RemoveUncheckedSlips);
  slips->addSeparator();
  addCommandAction(slips, qs("投单优选"), Command::OptimiseSlips);
  addCommandAction(slips, qs("直选->组选"), Command::StraightToGroup);
  addCommandAction(slips, qs("组选->直选"), Command::GroupToStraight);
  slips->addSeparator();
  addCommandAction(slips, qs("投单兑奖"), Command::PrizeCheck);

  QMenu* plans = bar->addMenu(qs("投资理财"));
  addCommandAction(plans, qs("投资计划"), Command::InvestmentPlans);

  QMenu* about = bar->addMenu(qs("关于软件"));
  addCommandAction(about, qs("访问网站"), Command::VisitWebSite);
  about->addSeparator();
  addCommandAction(about, qs("在线升级"), Command::OnlineUpgrade);
}

void MainWindow::buildContextMenu() {
  rightcd_ = new QMenu(this);
  rightcd_->setObjectName(QStringLiteral("rightcd"));
  addCommandAction(rightcd_, qs("更新数据"), Command::UpdateResults);
  rightcd_->addSeparator();
  addCommandAction(rightcd_, qs("参数设置"), Command::ParameterPanel);
  addCommandAction(rightcd_, qs("执行统计"), Command::StatisticsRun);
  addCommandAction(rightcd_, qs("验证组合"), Command::VerifyCombinations);
  rightcd_->addSeparator();

  QMenu* zhxz = rightcd_->addMenu(qs("组合选择"));
  zhxz->setObjectName(QStringLiteral("zhxz"));
  addCommandAction(zhxz, qs("全选组合"), Command::SelectAllPatterns);
  addCommandAction(zhxz, qs("反选组合"), Command::InvertPatternSelection);
  addCommandAction(zhxz, qs("快选组合"), Command::QuickSelect);
  zhxz->addSeparator();
  addCommandAction(zhxz, qs("清除未选"), Command::ClearUnselectedPatterns);
  addCommandAction(rightcd_, qs("生成投单"), Command::SaveSelectionAsSlips);
  rightcd_->addSeparator();

  QMenu* tdxz = rightcd_->addMenu(qs("投单选择"));
  tdxz->setObjectName(QStringLiteral("tdxz"));
  addCommandAction(tdxz, qs("全选投单"), Command::CheckAllSlips);
  addCommandAction(tdxz, qs("反选投单"), Command::InvertSlipChecks);
  tdxz->addSeparator();
  addCommandAction(tdxz, qs("清除未选"), Command::RemoveUncheckedSlips);

  QMenu* tdczxm = rightcd_->addMenu(qs("投单操作"));
  tdczxm->setObjectName(QStringLiteral("tdczxm"));
  addCommandAction(tdczxm, qs("优选"), Command::OptimiseSlips);
  addCommandAction(tdczxm, qs("直选->组选"), Command::StraightToGroup);
  addCommandAction(tdczxm, qs("组选->直选"), Command::GroupToStraight);
  tdczxm->addSeparator();
  addCommandAction(tdczxm, qs("投单兑奖"), Command::PrizeCheck);
  tdczxm->addSeparator();
  addCommandAction(tdczxm, qs("投资计划"), Command::InvestmentPlans);
  rightcd_->addSeparator();

  addCommandAction(rightcd_, qs("访问网站"), Command::VisitWebSite);
  addCommandAction(rightcd_, qs("在线升级"), Command::OnlineUpgrade);
  rightcd_->addSeparator();
  addCommandAction(rightcd_, qs("退出软件"), Command::Exit);
}

void MainWindow::buildToolBar() {
  toolBar_ = new QToolBar(this);
  toolBar_->setObjectName(QStringLiteral("Toolbar1"));
  toolBar_->setMovable(false);
  toolBar_->setFloatable(false);
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  toolBar_->setIconSize(QSize(28, 28));
  toolBar_->setFixedHeight(scale_.toPixels(kToolBarHeight));
  toolBar_->setContextMenuPolicy(Qt::PreventContextMenu);
  addToolBar(Qt::TopToolBarArea, toolBar_);
  int number = 0;
  for (const ToolBarPlace& place : toolBarPlaces()) {
    ++number;
    if (place.separator) {
      toolBar_->addSeparator()->setObjectName(QStringLiteral("Toolbar1_%1").arg(number));
      continue;
    }
    QAction* action = toolBar_->addAction(
        toolIcon(
            QString::fromUtf8(place.symbol.data(), static_cast<qsizetype>(place.symbol.size())),
            place.colour),
        QString::fromUtf8(place.caption.data(), static_cast<qsizetype>(place.caption.size())));
    action->setObjectName(QStringLiteral("Toolbar1_%1").arg(number));
    action->setToolTip(
        QString::fromUtf8(place.tip.data(), static_cast<qsizetype>(place.tip.size())));
    const Command command = place.command;
    connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
    actions_[command].push_back(action);
  }
}

void MainWindow::setCommandEnabled(Command command, bool enabled) {
  for (QAction* action : actions_[command]) action->setEnabled(enabled);
}

bool MainWindow::commandEnabled(Command command) const {
  const auto found = actions_.find(command);
  return found != actions_.end() && !found->second.empty() && found->second.front()->isEnabled();
}

void MainWindow::setDesignedTip(QWidget* widget, const QString& tip) {
  widget->setToolTip(tip);
  designedTips_.emplace_back(widget, tip);
}

void MainWindow::placeTwips(QWidget* widget, int left, int top, int width, int height) {
  widget->setGeometry(scale_.toPixels(left), scale_.toPixels(top - kToolBarHeight),
                      scale_.toPixels(width), scale_.toPixels(height));
}

QPoint MainWindow::panelPositionTwips(const QWidget* panel) const {
  return {scale_.toTwips(panel->x()), scale_.toTwips(panel->y()) + kToolBarHeight};
}

void MainWindow::movePanelTwips(QWidget* panel, int left, int top) {
  panel->move(scale_.toPixels(left), scale_.toPixels(top - kToolBarHeight));
}

std::string MainWindow::latestDrawIssue() const {
  const DrawHistory& history = historyModel_->history();
  return history.empty() ? std::string() : history.latest().issue;
}

void MainWindow::refreshStatsGrid() { statsModel_->refresh(); }

void MainWindow::setLongOperationRunning(bool running) {
  running_ = running;
  setEnabled(!running);
}

QString MainWindow::panelText(int panel) const {
  if (panel < 1 || panel > static_cast<int>(panels_.size())) return {};
  return panels_[static_cast<size_t>(panel - 1)]->text();
}

void MainWindow::setPanelText(int panel, const std::string& text) {
  if (panel < 1 || panel > static_cast<int>(panels_.size())) return;
  panels_[static_cast<size_t>(panel - 1)]->setText(QString::fromStdString(text));
}

const DrawHistory& MainWindow::history() const { return historyModel_->history(); }

bool MainWindow::ballPanelShown() const { return !frame3_->isHidden(); }

void MainWindow::playCue(const std::string& cue) {
  if (check4_->isChecked()) return;
  sounds_.play(cue);
}

void MainWindow::popUpContextMenu(const QPoint& globalPos) {
  if (!isEnabled()) return;
  rightcd_->popup(globalPos);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (watched == itemList_->viewport()) {
      // Any button: the view follows the entry selected by the click.
      QMetaObject::invokeMethod(this, &MainWindow::showSelectedItem, Qt::QueuedConnection);
    } else if (mouse->button() == Qt::RightButton &&
               (watched == slipList_->viewport() || watched == slipViewer_->viewport())) {
      popUpContextMenu(mouse->globalPosition().toPoint());
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace tolvane
