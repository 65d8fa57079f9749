#include "app/keyboard/keyboard_paths.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <QTextEdit>
#include <QTimer>

#include "app/floating_panel.h"

namespace tolvane {

namespace {

// Long enough to pass over entries with the arrows without building each
// one's view (a view of a large item takes a moment), short enough to feel
// like following the selection.
constexpr int kItemPauseMs = 500;

bool movesTheSelection(int key) {
  switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
      return true;
    default:
      return false;
  }
}

}  // namespace

KeyboardPaths::KeyboardPaths(QWidget& window, const KeyboardPathControls& controls,
                             std::function<void()> showSelectedItem)
    : QObject(&window),
      window_(window),
      controls_(controls),
      showSelectedItem_(std::move(showSelectedItem)) {
  itemPause_ = new QTimer(this);
  itemPause_->setObjectName(QStringLiteral("itemPause"));
  itemPause_->setSingleShot(true);
  itemPause_->setInterval(kItemPauseMs);
  connect(itemPause_, &QTimer::timeout, this, [this] { showSelectedItem_(); });
  controls.items->installEventFilter(this);
  controls.history->installEventFilter(this);
  window.installEventFilter(this);
  // A long operation disables the window, which takes the focus away; the
  // keys go back where they were when it ends.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now != nullptr && now->window() == &window_) lastFocus_ = now;
  });

  QWidget::setTabOrder(controls.history, controls.items);
  QWidget::setTabOrder(controls.items, controls.stats);
  QWidget::setTabOrder(controls.stats, controls.slips);
  QWidget::setTabOrder(controls.slips, controls.slipViewer);
}

bool KeyboardPaths::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_ && event->type() == QEvent::EnabledChange && window_.isEnabled() &&
      QApplication::focusWidget() == nullptr && lastFocus_ != nullptr && lastFocus_->isVisible()) {
    lastFocus_->setFocus(Qt::OtherFocusReason);
  }
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  if (watched == controls_.items) {
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      itemPause_->stop();
      showSelectedItem_();
      return true;
    }
    // The list moves its selection first; the view follows when the keys rest.
    if (movesTheSelection(key->key())) itemPause_->start();
  } else if (watched == controls_.history &&
             (key->key() == Qt::Key_End || key->key() == Qt::Key_Home)) {
    moveHistoryToEnd(key->key() == Qt::Key_End);
    return true;
  } else if (watched == &window_ && key->key() == Qt::Key_Escape &&
             key->modifiers() == Qt::NoModifier) {
    // Esc that no control took for itself.
    if (closeUppermostPanel()) return true;
  }
  return QObject::eventFilter(watched, event);
}

void KeyboardPaths::moveHistoryToEnd(bool newest) {
  // The table's own End goes to the last column and scrolls the narrow grid
  // sideways, away from 直选 and 组选; here End (with Ctrl or not) goes to
  // the newest draw and Home to the oldest, on the numbers.
  auto* grid = qobject_cast<QAbstractItemView*>(controls_.history);
  const int rows = grid != nullptr ? grid->model()->rowCount() : 0;
  if (rows == 0) return;
  int column = grid->currentIndex().column();
  if (column != 1 && column != 2) column = 1;
  grid->setCurrentIndex(grid->model()->index(newest ? rows - 1 : 0, column));
}

bool KeyboardPaths::closeUppermostPanel() {
  // The client area's children stand in stacking order, lowest first; every
  // floating panel (parameters, balls, chart, plans) closes the same way.
  const QObjectList children = controls_.clientArea->children();
  for (auto child = children.crbegin(); child != children.crend(); ++child) {
    auto* panel = qobject_cast<FloatingPanel*>(*child);
    if (panel == nullptr || !panel->isVisible()) continue;
    // The chart closes through its inner panel, which also lets its row go.
    (panel == controls_.chartPanel ? controls_.chartArea : panel)->closeByUser();
    return true;
  }
  return false;
}

std::string keyboardHelpText() {
  return "快捷键：\n"
         "Alt+D 开奖数据　Alt+S 执行统计　Alt+Z 组合操作　Alt+T 投单操作　Alt+J 投资理财　"
         "Alt+A 关于软件（打开菜单）\n"
         "Ctrl+U 更新数据　Ctrl+O 导入开奖数据　Ctrl+Q 退出\n"
         "F4 参数设置　F5 执行统计　F6 验证组合　Ctrl+S 另存选定组合为投注单　F9 投单兑奖\n"
         "Ctrl+J 投资计划　Ctrl+B 策略回测　F1 快捷键\n"
         "Tab / Shift+Tab：在历史数据、组合项目列表、统计表格、投注单列表、投注单内容和打开的"
         "面板之间移动\n"
         "历史数据：启动时停在最新一期；End / Ctrl+End 回到最新一期，Home / Ctrl+Home 到最早一期\n"
         "组合项目列表：方向键选择项目，稍停即显示该项目；回车立即显示\n"
         "统计表格：方向键移动当前格；空格勾选或取消当前行的“√”；"
         "Shift+空格从上次勾选的行勾选到当前行；在出现图例列按回车打开走势图\n"
         "投注单列表：方向键选择并显示投注单；回车或空格勾选或取消勾选\n"
         "定位选择号球盘：Tab 到号球，空格或回车点亮或熄灭\n"
         "投资计划：在计划参数中按回车即“制作”；按钮上按回车或空格即点击\n"
         "Esc：关闭最上面的面板（参数设置、号球盘、走势图、投资计划）或报告窗口\n"
         "鼠标滚轮：统计表格获得焦点时每格翻一页";
}

}  // namespace tolvane
