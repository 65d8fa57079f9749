#include "app/keyboard/keyboard_paths.h"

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
  window.installEventFilter(this);

  QWidget::setTabOrder(controls.history, controls.items);
  QWidget::setTabOrder(controls.items, controls.stats);
  QWidget::setTabOrder(controls.stats, controls.slips);
  QWidget::setTabOrder(controls.slips, controls.slipViewer);
}

bool KeyboardPaths::eventFilter(QObject* watched, QEvent* event) {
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
  } else if (watched == &window_ && key->key() == Qt::Key_Escape &&
             key->modifiers() == Qt::NoModifier) {
    // Esc that no control took for itself.
    if (closeUppermostPanel()) return true;
  }
  return QObject::eventFilter(watched, event);
}

bool KeyboardPaths::closeUppermostPanel() {
  FloatingPanel* chart = controls_.chartPanel;
  FloatingPanel* balls = controls_.ballPanel;
  // The client area's children stand in stacking order, lowest first.
  const QObjectList children = controls_.clientArea->children();
  for (auto child = children.crbegin(); child != children.crend(); ++child) {
    if (*child == chart && chart->isVisible()) {
      controls_.chartArea->closeByUser();
      return true;
    }
    if (*child == balls && balls->isVisible()) {
      balls->closeByUser();
      return true;
    }
  }
  return false;
}

std::string keyboardHelpText() {
  return "快捷键：\n"
         "Tab / Shift+Tab：在历史数据、组合项目列表、统计表格、投注单列表和投注单内容之间移动\n"
         "组合项目列表：方向键选择项目，稍停即显示该项目；回车立即显示\n"
         "统计表格：方向键移动当前格；空格勾选或取消当前行的“√”；"
         "Shift+空格从上次勾选的行勾选到当前行；在出现图例列按回车打开走势图\n"
         "Esc：关闭走势图、定位选择号球盘或报告窗口\n"
         "鼠标滚轮：统计表格获得焦点时每格翻一页";
}

}  // namespace tolvane
