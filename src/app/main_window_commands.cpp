// Command handlers and the window's conveniences: layout, tray icon, panels.
#include <QCheckBox>
#include <QCursor>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QTextEdit>
#include <QWindowStateChangeEvent>

#include "app/dialogs.h"
#include "app/floating_panel.h"
#include "app/grid/stats_grid_controls.h"
#include "app/main_window.h"
#include "app/window_layout.h"
#include "stats/random_regrouping.h"
#include "view/frozen_column_table_view.h"
#include "view/history_table_model.h"
#include "view/stats_grid_view.h"
#include "view/stats_table_model.h"

namespace tolvane {

namespace {

// The layout works with the outer size of a window as the desktop of its
// design measured it: the client area plus the tool bar, the status bar, the
// menu bar, the title bar and the borders. Qt gives the client size; these
// allowances turn it into that outer size on every desktop alike.
constexpr int kOuterWidthAllowance = 120;
constexpr int kFrameHeightAllowance = 900;  // menu bar, title bar and borders

}  // namespace

void MainWindow::runCommand(Command command) {
  if (!commandEnabled(command) || !isEnabled()) return;
  const auto handler = handlers_.find(command);
  if (handler != handlers_.end()) handler->second();
}

void MainWindow::showParameterPanel() {
  parameterFrame_->show();
  parameterFrame_->raise();
}

void MainWindow::regroupRandomly() {
  const Outcome outcome = tolvane::regroupRandomly(settings_);
  playCue(outcome.cue);
  dialogs_.information(outcome.message);
}

void MainWindow::onBallPanelCheckToggled(bool checked) {
  ballPanelFrame_->setVisible(checked);
  if (checked) ballPanelFrame_->raise();
}

void MainWindow::onNoTipsCheckToggled(bool checked) {
  if (checked) {
    for (const auto& [widget, tip] : designedTips_) widget->setToolTip(QString());
    return;
  }
  playCue(SoundCue::Notice);
  dialogs_.information("好的，窗口各部件的功能提示已经开启，下次重启软件生效！");
}

void MainWindow::onTrayActivated(QSystemTrayIcon::ActivationReason reason) {
  if (reason == QSystemTrayIcon::Context) {
    popUpContextMenu(QCursor::pos());
    return;
  }
  if (reason != QSystemTrayIcon::Trigger) return;
  if (isMinimized() || isHidden()) {
    // Back to the state it had before it was minimised, without centring.
    setWindowState(rememberedState_ & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
  } else {
    showMinimized();
    hide();
  }
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || !started_) return;
  if (isMinimized()) {
    // Only a tray icon can bring a hidden window back; without one the
    // window stays minimised on the task bar.
    if (trayAvailable()) hide();
    playCue(SoundCue::Notice);
    return;
  }
  layoutWindow();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (started_ && !isMinimized()) layoutWindow();
}

void MainWindow::layoutWindow() {
  if (layingOut_ || isMinimized()) return;
  layingOut_ = true;

  if ((rememberedState_ & Qt::WindowMaximized) && windowState() == Qt::WindowNoState) {
    if (const QScreen* screen = this->screen()) {
      const QRect area = screen->geometry();
      const int width = area.width() * 2 / 3;
      const int height = area.height() * 2 / 3;
      setGeometry(area.x() + (area.width() - width) / 2, area.y() + (area.height() - height) / 2,
                  width, height);
    }
  }

  LayoutInput input;
  input.windowWidth = scale_.toTwips(client_->width()) + kOuterWidthAllowance;
  input.windowHeight =
      scale_.toTwips(client_->height()) + kToolBarHeight + kStatusBarHeight + kFrameHeightAllowance;
  // The widened history grid only lies over the item list and the
  // statistics grid until it narrows again; laid out for that width, the
  // statistics grid would shrink to a sliver (or be skipped and covered by
  // the slip list) and stay so after the grid narrows.
  input.historyWidth = kHistoryDesignWidth;
  input.presentStatsWidth = scale_.toTwips(stats_->width());
  const int lineHeight =
      !items_.empty() ? itemList_->sizeHintForRow(0) : itemList_->fontMetrics().height();
  input.itemLineHeight = scale_.toTwips(lineHeight);
  const LayoutResult layout = computeLayout(input);

  const auto px = [this](int twips) { return scale_.toPixels(twips); };
  const auto top = [&](int twips) { return px(twips - kToolBarHeight); };
  if (layout.historyHeight) history_->resize(history_->width(), px(*layout.historyHeight));
  if (layout.itemListHeight) itemList_->resize(itemList_->width(), px(*layout.itemListHeight));
  if (layout.statsHeight) stats_->resize(stats_->width(), px(*layout.statsHeight));
  if (layout.statsWidth) stats_->resize(px(*layout.statsWidth), stats_->height());
  stats_->setHorizontalScrollBarPolicy(layout.statsBothScrollBars ? Qt::ScrollBarAlwaysOn
                                                                  : Qt::ScrollBarAlwaysOff);
  setStatsLegendWidth(stats_, px(layout.legendColumnWidth));
  slipList_->setGeometry(px(layout.slipListLeft), slipList_->y(), px(layout.slipListWidth),
                         slipList_->height());
  slipViewer_->setGeometry(px(layout.viewerLeft), slipViewer_->y(), px(layout.slipListWidth),
                           slipViewer_->height());
  if (layout.viewerHeight) slipViewer_->resize(slipViewer_->width(), px(*layout.viewerHeight));
  progress_->move(px(layout.progressLeft), top(layout.progressTop));
  if (layout.progressWidth) progress_->resize(px(*layout.progressWidth), progress_->height());
  if (layout.progressHeight) progress_->resize(progress_->width(), px(*layout.progressHeight));

  rememberedState_ = windowState();
  scrollHistoryToLatest();
  layingOut_ = false;
  playCue(SoundCue::Found);
}

void MainWindow::scrollHistoryToLatest() {
  const int rows = historyModel_->rowCount();
  if (rows == 0) return;
  // The keyboard starts at the newest draw (on its 直选 number), not at the
  // oldest: the first arrow key would otherwise jump years back.
  if (!history_->currentIndex().isValid()) {
    history_->selectionModel()->setCurrentIndex(historyModel_->index(rows - 1, 1),
                                                QItemSelectionModel::NoUpdate);
  }
  history_->scrollTo(historyModel_->index(rows - 1, 0), QAbstractItemView::PositionAtTop);
}

}  // namespace tolvane
