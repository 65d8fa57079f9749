// The window's chrome: the status bar, the menus, the context menu rightcd and
// the tool bar, every entry point bound to its command.
#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include "app/dialogs.h"
#include "app/keyboard/keyboard_paths.h"
#include "app/main_window.h"
#include "app/pictures.h"
#include "view/qt_text.h"

namespace tolvane {

// Creates the labels held in panels_. The other window code reaches the status texts through these
// pointers, so this has to run before any of them is used.
void MainWindow::buildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("StatusBar1"));
  bar->setSizeGripEnabled(false);
  // The height and the panel widths below are in the units of scale_, not pixels, so both go
  // through toPixels and keep their proportions on any screen.
  bar->setFixedHeight(scale_.toPixels(kStatusBarHeight));
  static constexpr std::array<int, 3> kPanelWidths = {4300, 3700, 5600};
  for (size_t i = 0; i < panels_.size(); ++i) {
    auto* panel = new QLabel(bar);
    // Object names count from 1 while panels_ counts from 0: panels_[0] is Panel1 and panels_[3]
    // is Panel4.
    panel->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    // Keeps the index inside the three widths: i = 3 takes the other branch and gets stretch 1
    // instead of a fixed width.
    if (i < kPanelWidths.size()) {
      panel->setFixedWidth(scale_.toPixels(kPanelWidths[i]));
      bar->addWidget(panel);
    } else {
      // The last panel takes the rest of the width.
      bar->addWidget(panel, 1);
    }
    // The bar is the parent and owns the label; panels_ only points to it.
    panels_[i] = panel;
  }
  // The starting texts go to Panel2 and Panel4. The tool tip repeats the text because a label of
  // fixed width can cut it off.
  panels_[1]->setText(qtText("统计截止期号："));
  panels_[1]->setToolTip(qtText("统计截止期号："));
  panels_[3]->setText(qtText("彩市有风险，请谨慎加入！！！"));
  panels_[3]->setToolTip(qtText("彩市有风险，请谨慎加入！！！"));
}

// Adds a menu entry that runs a command and registers it under that command. One command can have
// several entries, and the list in actions_ is what lets setCommandEnabled switch them together.
// The action is returned so that the caller can give it a shortcut.
QAction* MainWindow::addCommandAction(QMenu* menu, const QString& caption, Command command) {
  QAction* action = menu->addAction(caption);
  // The suffix is the number of entries the command already has: the first is named with _0, the
  // next with _1. The size must therefore be read before the push_back below, and the order in
  // which menus and tool bar are built decides the numbers.
  action->setObjectName(qtText(commandId(command)) + QStringLiteral("_") +
                        QString::number(actions_[command].size()));
  // The command is captured by value because the parameter is gone when the entry is clicked.
  connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
  // The menu owns the action, so deleting an entry or its menu early would leave a dangling
  // pointer in this list.
  actions_[command].push_back(action);
  return action;
}

// Shortcuts are set on the menu bar entries alone. The same key on a second enabled action in the
// window, such as the context menu's entry for the command, would be ambiguous to Qt, and neither
// would be triggered. Disabling a command also silences its key, since a disabled action ignores
// its shortcut.
void MainWindow::buildMenus() {
  // Alt and the letter in brackets open a menu; the shortcut keys of the
  // entries are listed in "关于软件" -> "快捷键" (keyboardHelpText).
  QMenuBar* bar = menuBar();
  QMenu* drawData = bar->addMenu(qtText("开奖数据(&D)"));
  addCommandAction(drawData, qtText("更新数据"), Command::UpdateResults)
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
  addCommandAction(drawData, qtText("导入开奖数据…"), Command::ImportDraws)
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  drawData->addSeparator();
  addCommandAction(drawData, qtText("退出"), Command::Exit)
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

  QMenu* stats = bar->addMenu(qtText("执行统计(&S)"));
  addCommandAction(stats, qtText("参数设置"), Command::ParameterPanel)
      ->setShortcut(QKeySequence(Qt::Key_F4));
  addCommandAction(stats, qtText("执行统计"), Command::StatisticsRun)
      ->setShortcut(QKeySequence(Qt::Key_F5));
  stats->addSeparator();
  addCommandAction(stats, qtText("验证组合"), Command::VerifyCombinations)
      ->setShortcut(QKeySequence(Qt::Key_F6));

  QMenu* patterns = bar->addMenu(qtText("组合操作(&Z)"));
  // This caption and the next return in the slips menu with other commands, so an entry is told
  // apart by its command, not its text.
  addCommandAction(patterns, qtText("全选"), Command::SelectAllPatterns);
  addCommandAction(patterns, qtText("反选"), Command::InvertPatternSelection);
  addCommandAction(patterns, qtText("快选"), Command::QuickSelect);
  patterns->addSeparator();
  addCommandAction(patterns, qtText("清除未选"), Command::ClearUnselectedPatterns);
  patterns->addSeparator();
  addCommandAction(patterns, qtText("另存选定组合为投注单"), Command::SaveSelectionAsSlips)
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));

  QMenu* slips = bar->addMenu(qtText("投单操作(&T)"));
  addCommandAction(slips, qtText("全选"), Command::CheckAllSlips);
  addCommandAction(slips, qtText("反选"), Command::InvertSlipChecks);
  slips->addSeparator();
  addCommandAction(slips, qtText("清除未选"), Command::RemoveUncheckedSlips);
  slips->addSeparator();
  addCommandAction(slips, qtText("投单优选"), Command::OptimiseSlips);
  addCommandAction(slips, qtText("直选->组选"), Command::StraightToGroup);
  addCommandAction(slips, qtText("组选->直选"), Command::GroupToStraight);
  slips->addSeparator();
  addCommandAction(slips, qtText("投单兑奖"), Command::PrizeCheck)
      ->setShortcut(QKeySequence(Qt::Key_F9));

  QMenu* plans = bar->addMenu(qtText("投资理财(&J)"));
  addCommandAction(plans, qtText("投资计划"), Command::InvestmentPlans)
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
  addCommandAction(plans, qtText("策略回测…"), Command::Backtest)
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));

  QMenu* about = bar->addMenu(qtText("关于软件(&A)"));
  addCommandAction(about, qtText("访问网站"), Command::VisitWebSite);
  about->addSeparator();
  addCommandAction(about, qtText("在线升级"), Command::OnlineUpgrade);
  about->addSeparator();
  // Not a command: it changes nothing and stays available at all times.
  QAction* keyboardHelp = about->addAction(qtText("快捷键"));
  // This action is not entered in actions_, so no setCommandEnabled call reaches it.
  keyboardHelp->setObjectName(QStringLiteral("kjj"));
  keyboardHelp->setShortcut(QKeySequence(Qt::Key_F1));
  connect(keyboardHelp, &QAction::triggered, this,
          [this] { dialogs_.information(keyboardHelpText()); });
}

// Offers commands that the menu bar also has, partly under other captions and grouped differently.
// Since the entries go through addCommandAction, they are enabled and disabled together with their
// counterparts there. Importing draws and backtesting have no entry here.
void MainWindow::buildContextMenu() {
  gridContextMenu_ = new QMenu(this);
  gridContextMenu_->setObjectName(QStringLiteral("rightcd"));
  addCommandAction(gridContextMenu_, qtText("更新数据"), Command::UpdateResults);
  gridContextMenu_->addSeparator();
  addCommandAction(gridContextMenu_, qtText("参数设置"), Command::ParameterPanel);
  addCommandAction(gridContextMenu_, qtText("执行统计"), Command::StatisticsRun);
  addCommandAction(gridContextMenu_, qtText("验证组合"), Command::VerifyCombinations);
  gridContextMenu_->addSeparator();

  // The submenu belongs to the context menu, but its entries join the same per-command lists as
  // those of the top level.
  QMenu* patternSelectionMenu = gridContextMenu_->addMenu(qtText("组合选择"));
  patternSelectionMenu->setObjectName(QStringLiteral("zhxz"));
  addCommandAction(patternSelectionMenu, qtText("全选组合"), Command::SelectAllPatterns);
  addCommandAction(patternSelectionMenu, qtText("反选组合"), Command::InvertPatternSelection);
  addCommandAction(patternSelectionMenu, qtText("快选组合"), Command::QuickSelect);
  patternSelectionMenu->addSeparator();
  addCommandAction(patternSelectionMenu, qtText("清除未选"), Command::ClearUnselectedPatterns);
  // The same command as the entry in the patterns menu that carries Ctrl+S, under a shorter
  // caption.
  addCommandAction(gridContextMenu_, qtText("生成投单"), Command::SaveSelectionAsSlips);
  gridContextMenu_->addSeparator();

  QMenu* slipSelectionMenu = gridContextMenu_->addMenu(qtText("投单选择"));
  slipSelectionMenu->setObjectName(QStringLiteral("tdxz"));
  addCommandAction(slipSelectionMenu, qtText("全选投单"), Command::CheckAllSlips);
  addCommandAction(slipSelectionMenu, qtText("反选投单"), Command::InvertSlipChecks);
  slipSelectionMenu->addSeparator();
  addCommandAction(slipSelectionMenu, qtText("清除未选"), Command::RemoveUncheckedSlips);

  QMenu* slipOperationsMenu = gridContextMenu_->addMenu(qtText("投单操作"));
  slipOperationsMenu->setObjectName(QStringLiteral("tdczxm"));
  addCommandAction(slipOperationsMenu, qtText("优选"), Command::OptimiseSlips);
  addCommandAction(slipOperationsMenu, qtText("直选->组选"), Command::StraightToGroup);
  addCommandAction(slipOperationsMenu, qtText("组选->直选"), Command::GroupToStraight);
  slipOperationsMenu->addSeparator();
  addCommandAction(slipOperationsMenu, qtText("投单兑奖"), Command::PrizeCheck);
  slipOperationsMenu->addSeparator();
  // The investment plans have a menu of their own in the menu bar; here they sit among the slip
  // operations.
  addCommandAction(slipOperationsMenu, qtText("投资计划"), Command::InvestmentPlans);
  gridContextMenu_->addSeparator();

  addCommandAction(gridContextMenu_, qtText("访问网站"), Command::VisitWebSite);
  addCommandAction(gridContextMenu_, qtText("在线升级"), Command::OnlineUpgrade);
  gridContextMenu_->addSeparator();
  addCommandAction(gridContextMenu_, qtText("退出软件"), Command::Exit);
}

// Builds the bar from the table toolBarPlaces(), in table order. A button needs an icon and a tip,
// so it does not go through addCommandAction, and the connecting and registering are done here
// again.
void MainWindow::buildToolBar() {
  toolBar_ = new QToolBar(this);
  toolBar_->setObjectName(QStringLiteral("Toolbar1"));
  toolBar_->setMovable(false);
  toolBar_->setFloatable(false);
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  toolBar_->setIconSize(QSize(28, 28));
  toolBar_->setFixedHeight(scale_.toPixels(kToolBarHeight));
  // With this policy a right click stops at the bar. Otherwise it would pass to QMainWindow, whose
  // own popup menu can hide tool bars.
  toolBar_->setContextMenuPolicy(Qt::PreventContextMenu);
  addToolBar(Qt::TopToolBarArea, toolBar_);
  int number = 0;
  for (const ToolBarPlace& place : toolBarPlaces()) {
    // Separators are counted too, so a button, a separator and a button become Toolbar1_1,
    // Toolbar1_2 and Toolbar1_3. Inserting a place renames everything after it.
    ++number;
    if (place.separator) {
      toolBar_->addSeparator()->setObjectName(QStringLiteral("Toolbar1_%1").arg(number));
      continue;
    }
    QAction* action =
        toolBar_->addAction(toolIcon(qtText(place.symbol), place.colour), qtText(place.caption));
    action->setObjectName(QStringLiteral("Toolbar1_%1").arg(number));
    action->setToolTip(qtText(place.tip));
    // Copied out so that the lambda holds the value and not a reference into the table.
    const Command command = place.command;
    connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
    // Without this the button would stay clickable while its menu entries are disabled.
    actions_[command].push_back(action);
  }
}

// For a command without entries the lookup adds an empty list and nothing else happens;
// commandEnabled still answers false for it.
void MainWindow::setCommandEnabled(Command command, bool enabled) {
  for (QAction* action : actions_[command]) action->setEnabled(enabled);
}

// The first entry answers for all of them, which holds as long as entries are switched through
// setCommandEnabled and not one by one. A command without entries counts as disabled.
bool MainWindow::commandEnabled(Command command) const {
  const auto found = actions_.find(command);
  return found != actions_.end() && !found->second.empty() && found->second.front()->isEnabled();
}

}  // namespace tolvane
