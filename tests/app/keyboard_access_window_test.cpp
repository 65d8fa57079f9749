// The window without a mouse: what a screen reader reads of the chart and a
// report, and the keys that show items, mark rows, open and close the chart,
// close the panels and move through the window.
#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "app/floating_panel.h"
#include "app/main_window.h"
#include "app/reports/report_window.h"
#include "slips/snapshot_file.h"
#include "view/stats_grid_view.h"
#include "window_fixture.h"

using namespace tolvane;
using tolvane::testing::chartPanelOf;
using tolvane::testing::deliverPostedEvents;
using tolvane::testing::FiveItemsFolder;
using tolvane::testing::historyViewOf;
using tolvane::testing::slipViewerOf;
using tolvane::testing::StartedWindow;
using tolvane::testing::WindowFolder;

namespace {

QString qs(const char* utf8) { return QString::fromUtf8(utf8); }

// Asks the accessibility interface rather than the widget's accessibleName property, so a name
// that Qt derives from a label's text is found as well. An object without an interface gives an
// empty string, which fails the comparison in the caller.
QString accessibleName(QObject* object) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
  return iface != nullptr ? iface->text(QAccessible::Name) : QString();
}

// A folder whose last run left ten statistics rows over five listed items.
struct KeysFolder : FiveItemsFolder {
  // Runs after the base folder is set up and writes its own snapshot, so a window started later
  // restores these ten rows. The number appended to each name tells the rows apart, and it also
  // tells restored rows from a freshly built view, whose first row is plain ●豹子. The setting of -1
  // leaves the list without a selection.
  KeysFolder() {
    Snapshot snapshot;
    snapshot.panel2 = "★统计截止期号：2000120";
    snapshot.panel3 = "▲当前显示项目：★全部形态 共10条";
    for (int i = 0; i < 10; ++i) {
      // Cell 0 is the mark column and starts empty. Cell 7 holds the legend that the chart test
      // opens with Enter.
      snapshot.rows.push_back(
          {"", "●豹子" + std::to_string(i), "000", "12", "1", "3", "3", "5★★12★3", "00001"});
    }
    writeSnapshotFile(folder.snapshotFile(), snapshot);
    setting("xm", "-1");
  }
};

// Gives one character for each row, v for a mark and a dot for none, so a mark on row 2 of ten
// reads ..v....... and a whole range can be compared at once.
std::string marks(const MainWindow& window) {
  std::string text;
  for (const auto& row : window.statsGrid().rows()) text += row.cells[0].empty() ? "." : "v";
  return text;
}

// The window is activated first, since a widget in an inactive window does not receive the
// keyboard focus until that window becomes active.
void focusOn(QWidget* widget) {
  QApplication::setActiveWindow(widget->window());
  widget->setFocus(Qt::OtherFocusReason);
}

}  // namespace

// Keys go to a named widget or to whatever QApplication reports as focused; the second form is
// used where the movement of the focus is itself under test.
class KeyboardAccessWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void theChartIsReadWithItsValues() {
    KeysFolder prepared;
    StartedWindow run(prepared.folder);
    StatsGridView* grid = statsGridOf(run.window);
    focusOn(grid);
    // Enter acts on the current cell, so it is set before the key: row 4, whose name ends in 4,
    // and the legend column.
    grid->setCurrentIndex(grid->model()->index(4, 7));
    QTest::keyClick(grid, Qt::Key_Return);  // Enter on a legend opens its chart
    QVERIFY(chartPanelOf(run.window)->isVisible());
    // The row shows itself as the chart's.
    QCOMPARE(grid->model()->index(4, 7).data(Qt::BackgroundRole).value<QBrush>().color(),
             QColor(0x00, 0xFF, 0x00));
    // The title joins the row's name and its cell 2: ●豹子4, an arrow and 000.
    QCOMPARE(accessibleName(run.child<QLabel>("Label3_6")), qs("●豹子4->000--历史遗漏走势图"));
    // The legend 5★★12★3 has three stars, 12 as its largest number and 3 as its last, in line with
    // the count, the largest and the current value expected here.
    const char* figures[][2] = {{"Label1_5", "出现次数：3"},
                                {"Label1_4", "最大遗漏：12"},
                                {"Label1_2", "平均遗漏：6"},
                                {"Label1_3", "当前遗漏：3"}};
    for (const auto& figure : figures) {
      QCOMPARE(accessibleName(run.child<QLabel>(figure[0])), qs(figure[1]));
    }
    // Esc closes it and gives the row its colours back.
    QTest::keyClick(grid, Qt::Key_Escape);
    // The key went to the grid, which still closes the chart without the chart having the focus.
    QVERIFY(!chartPanelOf(run.window)->isVisible());
    QCOMPARE(grid->model()->index(4, 7).data(Qt::BackgroundRole).value<QBrush>().color(),
             QColor(0xFA, 0xD7, 0xB4));
  }

  void aReportIsAReadOnlyDocumentAndEscClosesIt() {
    // The pointer turns null if the window deletes itself on closing. The check after Esc
    // therefore accepts a deleted window as well as a hidden one, and the delete at the end does
    // nothing on null.
    QPointer<ReportWindow> report =
        new ReportWindow(qs("兑奖报告"), qs("<p>2026001期 中奖 1040元</p>"));
    report->show();
    QObject* text = report->findChild<QObject*>(QStringLiteral("reportText"));
    QVERIFY(text != nullptr);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(text);
    QVERIFY(iface != nullptr);
    // A static text role would present the report as a mere label; a document must also offer the
    // text interface used below, through which it can be read in parts.
    QVERIFY(iface->role() != QAccessible::StaticText);
    QVERIFY(iface->state().readOnly);
    QAccessibleTextInterface* content = iface->textInterface();
    QVERIFY(content != nullptr);
    // Reads from 0 to characterCount, the whole document, and looks for the wording without the
    // paragraph tags it was passed in.
    QVERIFY(content->text(0, content->characterCount()).contains(qs("中奖 1040元")));
    QTest::keyClick(report, Qt::Key_Escape);
    QTRY_VERIFY(report.isNull() || !report->isVisible());
    delete report.data();
  }

  void enterAndAPauseShowTheItem() {
    KeysFolder prepared;
    StartedWindow run(prepared.folder);
    auto* list = run.child<QListView>("Listxm");
    focusOn(list);
    list->setCurrentIndex(list->model()->index(1, 0));
    QTest::keyClick(list, Qt::Key_Return);
    // The restored first row is ●豹子0, so the name without a number proves that a view was built
    // and not merely that the old rows are still there.
    QTRY_COMPARE(run.window.statsGrid().row(0).cells[1], std::string("●豹子"));
    // The arrows move on at once; the item follows after a short pause only.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentIndex().row(), 3);
    // Checked without letting events run, while the selection is already on entry 3 and the grid
    // still shows entry 1.
    QCOMPARE(run.window.statsGrid().row(0).cells[1], std::string("●豹子"));
    QTRY_COMPARE(run.window.statsGrid().row(0).cells[1], std::string("●大小分布"));
    // Nothing is left to build another view: the pause has run out once.
    QVERIFY(!run.child<QTimer>("itemPause")->isActive());
    deliverPostedEvents();
    QCOMPARE(run.window.statsGrid().row(0).cells[1], std::string("●大小分布"));
  }

  void spaceMarksTheCurrentRowAndShiftSpaceARange() {
    KeysFolder prepared;
    StartedWindow run(prepared.folder);
    StatsGridView* grid = statsGridOf(run.window);
    focusOn(grid);
    grid->setCurrentIndex(grid->model()->index(2, 3));
    QTest::keyClick(grid, Qt::Key_Space);
    QCOMPARE(marks(run.window), std::string("..v......."));
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Down);
    // The plain Space on row 2 set the anchor and three Down keys led to row 5, so Shift+Space
    // marks rows 2 to 5.
    QTest::keyClick(grid, Qt::Key_Space, Qt::ShiftModifier);  // from the anchor, row 2
    QCOMPARE(marks(run.window), std::string("..vvvv...."));
    QCOMPARE(grid->model()->index(4, 0).data().toString(), qs("√"));
    // Without Shift just row 5, the current one, loses its mark; rows 2 to 4 keep theirs.
    QTest::keyClick(grid, Qt::Key_Space);  // toggles the current row
    QCOMPARE(marks(run.window), std::string("..vvv....."));
  }

  void escClosesTheBallPanel() {
    KeysFolder prepared;
    StartedWindow run(prepared.folder);
    auto* check1 = run.child<QCheckBox>("Check1");
    check1->setChecked(true);
    QVERIFY(run.window.ballPanelShown());
    focusOn(statsGridOf(run.window));
    QTest::keyClick(statsGridOf(run.window), Qt::Key_Escape);
    QVERIFY(!run.window.ballPanelShown());
    // The check box opened the panel, so closing it by key has to clear the box too, or the two
    // would disagree.
    QVERIFY(!check1->isChecked());
  }

  void tabGoesThroughThePanelsInOrder() {
    KeysFolder prepared;
    StartedWindow run(prepared.folder);
    QVERIFY(QTest::qWaitForWindowActive(&run.window));
    focusOn(historyViewOf(run.window));
    // Activation and focus may arrive late, so the starting point is awaited before the first Tab;
    // otherwise the whole order would be off.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(historyViewOf(run.window)));
    // The order is a ring: it starts at the history grid and its fifth step comes back there.
    const QStringList expected = {QStringLiteral("Listxm"), QStringLiteral("CPtjsj"),
                                  QStringLiteral("Listtzd"), QStringLiteral("tzh"),
                                  QStringLiteral("CPhistory")};
    for (const QString& name : expected) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget()->objectName(), name);
    }
  }

  void theHelpMenuListsTheKeys() {
    WindowFolder prepared;
    StartedWindow run(prepared.folder);
    QAction* keys = nullptr;
    for (QAction* menu : run.window.menuBar()->actions()) {
      // Entries without a submenu are skipped. The text is compared with its ampersand, which
      // makes A the letter that opens this menu with Alt further down.
      if (menu->menu() == nullptr || menu->text() != qs("关于软件(&A)")) continue;
      for (QAction* entry : menu->menu()->actions()) {
        if (entry->text() == qs("快捷键")) keys = entry;
      }
    }
    QVERIFY(keys != nullptr);
    keys->trigger();
    QCOMPARE(run.dialogs.messages.size(), size_t{1});
    const QString text = QString::fromStdString(run.dialogs.messages.front());
    // The key's name is passed as the failure message, so a missing one can be told from the
    // others.
    for (const char* key : {"回车", "空格", "Shift+空格", "Esc", "Tab", "F5", "Ctrl+J", "Alt+A"}) {
      QVERIFY2(text.contains(qs(key)), key);
    }
    // F1 shows the same; Alt and a menu's letter opens it.
    QVERIFY(QTest::qWaitForWindowActive(&run.window));
    QTest::keyClick(&run.window, Qt::Key_F1);
    QCOMPARE(run.dialogs.messages.size(), size_t{2});
    QCOMPARE(run.dialogs.messages.back(), run.dialogs.messages.front());
    QTest::keyClick(&run.window, Qt::Key_A, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
    auto* opened = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // Finding the very action triggered above proves that Alt+A opened this menu and not some
    // other popup.
    QVERIFY(opened != nullptr && opened->actions().contains(keys));
    // Closes the popup before the window goes out of scope.
    QTest::keyClick(opened, Qt::Key_Escape);
  }

  // A screen reader tells the controls apart by their names.
  void theGridsTheBoxAndThePanelHaveNames_data() {
    // Qt Test runs the function of the same name without _data once for each row added here, and
    // QFETCH reads the columns by these names.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::newRow("history grid") << "CPhistory" << qs("历史开奖数据");
    QTest::newRow("statistics grid") << "CPtjsj" << qs("统计结果表格");
    QTest::newRow("T box") << "Text3" << qs("欲出指数统计近几次遗漏");
    QTest::newRow("parameter panel") << "Frame1" << qs("参数设置面板");
  }
  void theGridsTheBoxAndThePanelHaveNames() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    WindowFolder prepared;
    StartedWindow run(prepared.folder);
    QCOMPARE(accessibleName(run.child<QWidget>(control.toLatin1().constData())), name);
  }

  void ballsAreReachedByTabAndLitBySpaceOrEnter() {
    KeysFolder prepared;
    StartedWindow run(prepared.folder);
    QVERIFY(QTest::qWaitForWindowActive(&run.window));
    // The balls lie on the panel this box opens; while it is hidden, Tab would not reach them.
    run.child<QCheckBox>("Check1")->setChecked(true);
    auto* first = run.child<QAbstractButton>("Labelhsz_1");
    auto* second = run.child<QAbstractButton>("Labelhsz_2");
    focusOn(slipViewerOf(run.window));
    // The limit of 40 steps ends the loop if the ball is not in the tab order, and the comparison
    // after it then fails instead of the test hanging.
    for (int i = 0; i < 40 && QApplication::focusWidget() != first; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(first));
    const bool lit = first->isChecked();
    QTest::keyClick(first, Qt::Key_Space);
    QCOMPARE(first->isChecked(), !lit);
    QTest::keyClick(first, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(second));
    QTest::keyClick(second, Qt::Key_Return);
    // Measured against the first ball's starting state, so this relies on both balls starting
    // alike.
    QCOMPARE(second->isChecked(), !lit);
  }

  // Esc closes the panel on top, wherever the focus is.
  void escClosesThePanelOnTopFromAnywhere_data() {
    QTest::addColumn<QString>("panel");
    QTest::newRow("parameters") << "Frame1";
    QTest::newRow("plans") << "Framejh";
  }
  void escClosesThePanelOnTopFromAnywhere() {
    QFETCH(QString, panel);
    KeysFolder prepared;
    StartedWindow run(prepared.folder);
    QVERIFY(QTest::qWaitForWindowActive(&run.window));
    run.child<QCheckBox>("Check1")->setChecked(true);  // the ball panel, below
    // Every panel name other than Frame1 leads to the plans, so a further data row needs its own
    // command here.
    run.window.runCommand(panel == QLatin1String("Frame1") ? Command::ParameterPanel
                                                           : Command::InvestmentPlans);
    auto* shown = run.child<FloatingPanel>(panel.toLatin1().constData());
    QVERIFY(shown->isVisible());
    // The focus is put on the slip list, not on the panel being tested, to show that Esc works
    // from outside it.
    focusOn(slipListOf(run.window));
    QTest::keyClick(slipListOf(run.window), Qt::Key_Escape);
    QVERIFY(shown->isHidden());
    // One Esc closes one panel: the ball panel, opened first and lying below, has to survive until
    // the second key. That one goes to whichever widget holds the focus after the first panel has
    // closed.
    QVERIFY(run.window.ballPanelShown());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!run.window.ballPanelShown());
  }
};

QTEST_MAIN(KeyboardAccessWindowTest)
#include "keyboard_access_window_test.moc"
