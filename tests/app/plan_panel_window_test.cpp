// The plan panel Framejh in the real window: opening, the slip hand-off
// and moving and closing the panel.
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QMenu>
#include <QTest>
#include <QToolBar>

#include "app/main_window.h"
#include "plan_window_fixture.h"
#include "plans/plan_file.h"

using namespace tolvane;
using tolvane::testing::contextMenuOf;
using tolvane::testing::kStraightSlip;
using tolvane::testing::kStraightText;
using tolvane::testing::kToday;
using tolvane::testing::PlanWindow;
using tolvane::testing::q;
using tolvane::testing::slipText;

// Covers the panel around the plans: how it is opened and filled, what it takes over from a viewed
// slip, and which mouse button on which part closes or moves it. Plan contents matter here only as
// list entries.
class PlanPanelWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void theCommandOpensThePanelWithTheStoredPlans() {
    PlanWindow run;
    PlanRecord record;
    record.rows = {{"2026-03-01", "2026060", "1"}};
    // Both plans are on disk before the window starts, so the list can only have them from the
    // file.
    QVERIFY(storePlan(run.folder.planFile(), "●甲→1", record));
    QVERIFY(storePlan(run.folder.planFile(), "◎乙→2", record));
    QVERIFY(run.startAndShow());

    // Menu, context menu and tool bar all reach it.
    QVERIFY(run.window.commandEnabled(Command::InvestmentPlans));
    QVERIFY(run.frame()->isHidden());
    // The tool bar action is found by its caption; the pointer stays null if there is none, which
    // the check after the loop catches.
    QAction* toolButton = nullptr;
    for (QAction* action : run.child<QToolBar>("Toolbar1")->actions()) {
      if (action->text() == q("投资")) toolButton = action;
    }
    QVERIFY(toolButton != nullptr && toolButton->isEnabled());
    toolButton->trigger();
    QVERIFY(run.frame()->isVisible());
    QCOMPARE(run.list()->model()->rowCount(), 2);
    QCOMPARE(run.list()->model()->index(1, 0).data().toString(), q("◎乙→2"));
    QCOMPARE(run.list()->model()->index(0, 0).data(Qt::CheckStateRole).toInt(),
             static_cast<int>(Qt::Unchecked));

    // Nothing can be made or ordered before a slip is clicked or a plan viewed.
    QVERIFY(!run.button("Command8")->isEnabled());
    QVERIFY(!run.button("Command2")->isEnabled());
    QVERIFY(!run.button("Command1")->isEnabled());
    QCOMPARE(run.field(0)->text(), q("16"));
    QCOMPARE(run.field(9)->text(), q("2"));
    QVERIFY(run.child<QCheckBox>("Check2_0")->isChecked());
    QCOMPARE(run.child<QGroupBox>("Frame2")->title(), q("计划参数"));

    // Column widths are given in twips. The expected pixels are worked out with the window's own
    // scale, so the checks hold at whatever scale the window uses.
    const TwipScale scale = run.window.twipScale();
    QCOMPARE(run.table()->model()->columnCount(), 9);
    QCOMPARE(run.table()->model()->headerData(7, Qt::Horizontal).toString(), q("截止当期纯利"));
    QCOMPARE(run.table()->columnWidth(0), scale.toPixels(1160));
    QCOMPARE(run.table()->columnWidth(8), scale.toPixels(1300));
    QCOMPARE(run.numbers()->model()->headerData(0, Qt::Horizontal).toString(), q("号 码"));
    QCOMPARE(run.numbers()->columnWidth(1), scale.toPixels(700));
    QVERIFY(run.frame()->rect().contains(run.table()->geometry()));

    // The tips switch empties the tips of the table, list and frame only.
    QCOMPARE(run.table()->toolTip(), q("双击日期、期号列调整日期、期号，右击关闭"));
    run.child<QCheckBox>("Check3")->setChecked(true);
    QVERIFY(run.table()->toolTip().isEmpty());
    QVERIFY(run.list()->toolTip().isEmpty());
    QVERIFY(run.child<QWidget>("Frame2")->toolTip().isEmpty());
    QCOMPARE(run.button("Command1")->toolTip(), q("全部按勾选的计划倍数进行投资"));
    QCOMPARE(run.button("Command2")->toolTip(), q("按当前各号码投注倍数进行投注"));

    // The list is refilled from the file at every opening.
    std::filesystem::remove(run.folder.planFile());
    // The last entry of this menu opens the panel too. The panel is already visible, yet the list
    // is read again, and a plan file that no longer exists counts as no plans.
    contextMenuOf(run.window)
        ->findChild<QMenu*>(QStringLiteral("tdczxm"))
        ->actions()
        .last()
        ->trigger();
    QCOMPARE(run.list()->model()->rowCount(), 0);
  }

  // The same slip is sent twice, first with the panel hidden and then with it open; only the
  // second one may fill the fields and the number grid.
  void aViewedSlipFillsTheShownPanelOnly() {
    PlanWindow run;
    QVERIFY(run.startAndShow());
    run.viewSlip();
    QVERIFY(!run.button("Command8")->isEnabled());  // hidden panel: nothing taken
    QCOMPARE(run.numbers()->model()->rowCount(), 0);

    run.openPanel();
    run.viewSlip();
    // The slip's three numbers give the count in field 0, and its issue goes into field 6 as the
    // first one to plan.
    QCOMPARE(run.field(0)->text(), q("3"));
    QCOMPARE(run.field(1)->text(), q("1040"));
    QCOMPARE(run.field(6)->text(), q("2026060"));
    QAbstractItemModel* numbers = run.numbers()->model();
    QCOMPARE(numbers->rowCount(), 3);
    // The slip text starts with 129, but the grid lists the numbers in ascending order.
    QCOMPARE(numbers->index(0, 0).data().toString(), q("039"));
    QCOMPARE(numbers->index(2, 0).data().toString(), q("138"));
    QCOMPARE(numbers->index(1, 1).data().toString(), q("1"));
    QCOMPARE(numbers->index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color(),
             QColor(0xFE, 0xEF, 0xFE));
    QCOMPARE(numbers->index(1, 0).data(Qt::ForegroundRole).value<QBrush>().color(),
             QColor(0xFF, 0, 0));
    QVERIFY(numbers->index(1, 0).data(Qt::FontRole).value<QFont>().bold());
    // One blank row stands for "no plan yet": the plan can now be made, but there is nothing to
    // order.
    QCOMPARE(run.table()->model()->rowCount(), 1);
    QVERIFY(run.cell(0, 0).isEmpty());
    QVERIFY(run.button("Command8")->isEnabled());
    QVERIFY(!run.button("Command2")->isEnabled());

    // A group slip gets the group prize.
    run.viewSlip("2026060期◎和值→12", slipText(2, "039 129"));
    // The slip text still says ● and 直选, as slipText writes nothing else, so it is the ◎ in the
    // slip's name that marks a group slip.
    QCOMPARE(run.field(1)->text(), q("173"));
  }

  // Tries the right button on the table, the parameter frame, the list and the panel itself,
  // reopening the panel after each close, and then drags it with the left button.
  void theRightButtonClosesThePanelAndTheLeftDragsIt() {
    PlanWindow run;
    QVERIFY(run.startAndShow());
    QWidget* frame = run.frame();

    run.openPanel();
    // Item views receive their mouse events on the viewport, so the click is sent there and not to
    // the table itself.
    QTest::mouseClick(run.table()->viewport(), Qt::RightButton, {}, QPoint(20, 20));
    QVERIFY(frame->isHidden());

    run.openPanel();
    auto* parameters = run.child<QWidget>("Frame2");
    // A point near the lower left corner hits the frame's blank area and not one of the controls
    // inside it.
    QTest::mousePress(parameters, Qt::RightButton, {}, QPoint(4, parameters->height() - 4));
    QVERIFY(frame->isVisible());  // the frame closes on the release
    QTest::mouseRelease(parameters, Qt::RightButton, {}, QPoint(4, parameters->height() - 4));
    QVERIFY(frame->isHidden());

    run.openPanel();
    QTest::mouseClick(run.list()->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    QVERIFY(frame->isVisible());  // the list's right button deletes instead
    // Unlike the parameter frame, the panel itself closes on the press already.
    QTest::mousePress(frame, Qt::RightButton, {}, QPoint(3, 3));
    QVERIFY(frame->isHidden());

    run.openPanel();
    const QPoint start = frame->pos();
    QTest::mousePress(frame, Qt::LeftButton, {}, QPoint(3, 3));
    // In a Qt move event no button changes, but the left one is reported as held; that is what
    // makes the move a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(23, 13), frame->mapToGlobal(QPointF(23, 13)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame, &move);
    QTest::mouseRelease(frame, Qt::LeftButton, {}, QPoint(23, 13));
    // The grip went from (3, 3) to (23, 13), so the panel has to follow by 20 and 10 pixels.
    QCOMPARE(frame->pos(), start + QPoint(20, 10));
    // A press on the parameter frame's blank area does not drag the panel.
    QTest::mousePress(parameters, Qt::LeftButton, {}, QPoint(4, parameters->height() - 4));
    QMouseEvent blankMove(QEvent::MouseMove, QPointF(40, 40),
                          parameters->mapToGlobal(QPointF(40, 40)), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(parameters, &blankMove);
    QCOMPARE(frame->pos(), start + QPoint(20, 10));
  }
};

QTEST_MAIN(PlanPanelWindowTest)
#include "plan_panel_window_test.moc"
