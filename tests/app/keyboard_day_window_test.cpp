// A player's day without a mouse, in one table: every step is keys sent to
// whatever has the focus (QTest::keyClick only), the control that has the
// focus afterwards and what the step has done. The boxes are answered
// through the dialog interface; the order goes to the report window.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <vector>

#include "app/main_window.h"
#include "files/text_file.h"
#include "view/stats_grid_view.h"
#include "window_fixture.h"

using namespace tolvane;
using tolvane::testing::historyViewOf;
using tolvane::testing::planPanelFrameOf;
using tolvane::testing::slipViewerOf;
using tolvane::testing::StartedWindow;
using tolvane::testing::WindowFolder;

namespace {

// Plays one long session against a single started window, as a table of steps run from top to
// bottom. Each step's keys pass through send() to whichever widget has the focus at that moment,
// then the step's condition is polled, and last the name of the focused control is compared.
// Window, lists, slips and plans carry over from step to step: the slips need the two marked rows,
// and the plan needs the checked slip. So a step cannot be moved or dropped without looking at
// those after it, and the first failure ends the run.
QString qs(const char* utf8) { return QString::fromUtf8(utf8); }

// With no focused widget the name is empty, so a comparison with a control's name fails instead of
// reading a null pointer.
QString focusName() {
  const QWidget* focus = QApplication::focusWidget();
  return focus != nullptr ? focus->objectName() : QString();
}

// One key, or one key pressed again and again until the control named
// `until` has the focus (at most 60 times), or a text typed.
struct Key {
  // Stays Key_unknown for typed text; send() returns from its text branch before this value could
  // be used.
  Qt::Key key = Qt::Key_unknown;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
  const char* until = nullptr;
  const char* text = nullptr;
};

Key press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  return {key, modifiers, nullptr, nullptr};
}
Key tabTo(const char* name) { return {Qt::Key_Tab, Qt::NoModifier, name, nullptr}; }
// Qt moves the focus backwards for Tab with Shift, so one loop in send() serves both directions.
Key backTabTo(const char* name) { return {Qt::Key_Tab, Qt::ShiftModifier, name, nullptr}; }
Key type(const char* text) { return {Qt::Key_unknown, Qt::NoModifier, nullptr, text}; }

// False means only that the control named in `until` was not reached. Text and single presses
// report true whatever they caused; their effect is judged by the step's condition.
bool send(const Key& key) {
  if (key.text != nullptr) {
    QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(key.text));
    return true;
  }
  if (key.until == nullptr) {
    QTest::keyClick(QApplication::focusWidget(), key.key, key.modifiers);
    return true;
  }
  // The focus is looked up again for each press because the press before has moved it. Nothing is
  // sent when the control already has the focus, and the limit ends a tab cycle that never comes
  // to it.
  for (int i = 0; i < 60 && focusName() != QLatin1String(key.until); ++i) {
    QTest::keyClick(QApplication::focusWidget(), key.key, key.modifiers);
  }
  // Asked once more after the loop, so that a control reached by the 60th press still counts.
  return focusName() == QLatin1String(key.until);
}

struct Step {
  const char* what;
  std::vector<Key> keys;
  // Null skips the comparison, for steps that open or close the order's window.
  const char* focus;           // the control that has the focus afterwards
  // Called again and again until it returns true, so it must only look and change nothing.
  std::function<bool()> done;  // what the step has done, waited for
};

}  // namespace

class KeyboardDayWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // One slot holds the whole day because the window is local to it; separate slots would each
  // begin with a fresh one.
  void fromTheStartToAPrintedOrder() {
    WindowFolder prepared(60);
    StartedWindow run(prepared.folder);
    // Until the window is active the application has no focus widget, and send() would have no
    // receiver for its keys.
    QVERIFY(QTest::qWaitForWindowActive(&run.window));
    auto* history = historyViewOf(run.window);
    StatsGridView* stats = statsGridOf(run.window);
    QListView* slips = slipListOf(run.window);
    auto* items = run.child<QListView>("Listxm");
    const QString newest = QString::fromStdString(prepared.history.latest().issue);
    // Reads the file anew at each call, so a condition that is being polled sees the order once it
    // is written.
    const auto reportText = [&] { return readWholeFile(prepared.folder.reportTextFile()); };

    const std::vector<Step> day = {
        {"the newest draw is where the keys start",
         {},
         "CPhistory",
         [&] {
           // This step sends no keys: it checks the state left by the start, with the last row
           // current in column 1 and that row's column 0 holding the newest issue.
           const QModelIndex current = history->currentIndex();
           return current.row() == history->model()->rowCount() - 1 && current.column() == 1 &&
                  history->model()->index(current.row(), 0).data().toString() == newest;
         }},
        {"Ctrl+End keeps the numbers in sight",
         {press(Qt::Key_Right), press(Qt::Key_End, Qt::ControlModifier)},
         "CPhistory",
         [&] {
           // Right moves from column 1 to column 2, and Ctrl+End must leave the column there.
           // right() is the last pixel inside the cell, so in a viewport 300 wide it may be at
           // most 299.
           return history->currentIndex().column() == 2 &&
                  history->visualRect(history->currentIndex()).right() <
                      history->viewport()->width();
         }},
        {"F5 runs the statistics",
         {press(Qt::Key_F5)},
         "CPhistory",
         [&] { return run.window.isEnabled() && run.window.statsGrid().rowCount() > 100; }},
        {"Enter in the item list shows an item",
         {tabTo("Listxm"), press(Qt::Key_Down), press(Qt::Key_Down), press(Qt::Key_Return)},
         "Listxm",
         [&] {
           // Compares the item name in the first statistics row with the list's current entry,
           // which shows that the grid was filled for that item.
           return run.window.statsGrid().row(0).cells[1] ==
                  items->currentIndex().data().toString().toStdString();
         }},
        {"the statistics grid shows where the keys are",
         {tabTo("CPtjsj")},
         "CPtjsj",
         [&] { return stats->currentIndex().isValid(); }},
        {"Space marks two rows",
         {press(Qt::Key_Space), press(Qt::Key_Down), press(Qt::Key_Space)},
         "CPtjsj",
         [&] {
           // Cell 0 holds the mark and is empty in an unmarked row. Space, Down, Space marks rows
           // 0 and 1 when the grid starts on its first row.
           return !run.window.statsGrid().row(0).cells[0].empty() &&
                  !run.window.statsGrid().row(1).cells[0].empty();
         }},
        {"Ctrl+S makes their slips",
         {press(Qt::Key_S, Qt::ControlModifier)},
         "CPtjsj",
         [&] { return run.window.slips().size() == 2; }},
        {"Ctrl+J opens the plan panel with the focus in it",
         {press(Qt::Key_J, Qt::ControlModifier)},
         "Listjh",
         [&] { return planPanelFrameOf(run.window)->isVisible(); }},
        {"the arrows in the slip list show a slip and fill the plan",
         {backTabTo("Listtzd"), press(Qt::Key_Up), press(Qt::Key_Down)},
         "Listtzd",
         [&] {
           // Slips count from 0, so 1 is the second of the two. Up and then Down ends there
           // whether the first or the second was current before.
           return run.window.slips().current() == std::optional<size_t>(1) &&
                  slipViewerOf(run.window)->toPlainText().contains(qs("投注金额")) &&
                  run.child<QPushButton>("Command8")->isEnabled();
         }},
        {"Enter and Space check the slip",
         {press(Qt::Key_Space), press(Qt::Key_Return), press(Qt::Key_Return)},
         "Listtzd",
         [&] { return run.window.slips().entry(1).checked; }},
        {"Tab reaches the fields; Enter in one makes the plan",
         {tabTo("Text1_2"), press(Qt::Key_A, Qt::ControlModifier), type("5"),
          press(Qt::Key_Return)},
         "Text1_2",
         [&] { return run.child<QListView>("Listjh")->model()->rowCount() == 1; }},
        {"Enter in the plan list shows the plan",
         {backTabTo("Listjh"), press(Qt::Key_Down), press(Qt::Key_Return)},
         "Listjh",
         [&] { return run.child<QPushButton>("Command2")->isEnabled(); }},
        {"Enter on 当前 shows the purchase order",
         {tabTo("Command2"), press(Qt::Key_Return)},
         nullptr,
         [&] {
           // The null test comes first because polling may begin before the report window exists.
           // It must also be active, since the next step's Tab goes to the focus inside it.
           QWidget* report = run.window.reports().lastReportWindow();
           return report != nullptr && report->isVisible() && report->isActiveWindow() &&
                  reportText().starts_with("购买彩种：中国福利彩票3D\r\n");
         }},
        {"the order's print button is reached by Tab",
         {tabTo("reportPrint")},
         "reportPrint",
         [&] { return run.window.reports().lastReportWindow()->isActiveWindow(); }},
        {"Esc closes the order",
         {press(Qt::Key_Escape)},
         nullptr,
         [&] {
           // Either outcome counts as closed: no report window left, or one that is still held but
           // hidden.
           return run.window.reports().lastReportWindow() == nullptr ||
                  !run.window.reports().lastReportWindow()->isVisible();
         }},
        {"Esc closes the plan panel from the slip list",
         {backTabTo("Listtzd"), press(Qt::Key_Escape)},
         "Listtzd",
         [&] { return !planPanelFrameOf(run.window)->isVisible(); }},
    };
    (void)slips;

    for (const Step& step : day) {
      // A desktop gives the activation back to the window when the order's
      // window closes; the offscreen platform leaves that to the program.
      if (QApplication::focusWidget() == nullptr) {
        run.window.activateWindow();
        // The focus widget returns only with the activation, so the keys below have to wait for
        // it.
        QVERIFY(QTest::qWaitForWindowActive(&run.window));
      }
      for (const Key& key : step.keys) {
        QVERIFY2(send(key), step.what);
      }
      // The wait lets the step's pending events run. The focus is compared once, without waiting,
      // and therefore comes after it.
      QTRY_VERIFY2(step.done(), step.what);
      if (step.focus != nullptr) QVERIFY2(focusName() == QLatin1String(step.focus), step.what);
    }
  }
};

QTEST_MAIN(KeyboardDayWindowTest)
#include "keyboard_day_window_test.moc"
