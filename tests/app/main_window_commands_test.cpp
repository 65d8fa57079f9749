// The main window's commands: tool bar, context menu and the switches and
// buttons of the parameter panel.
#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolBar>

#include "app/command_table.h"
#include "app/main_window.h"
#include "files/ini_store.h"
#include "main_window_fixture.h"
#include "view/frozen_column_table_view.h"

using namespace tolvane;
using tolvane::testing::contextMenuOf;
using tolvane::testing::ini;
using tolvane::testing::PreparedFolder;
using tolvane::testing::RunningWindow;

// Works the real controls of a started window through actions, mouse events and check boxes, then
// reads the result from captions, tool tips, the settings file and what the dialog and sound
// doubles recorded. Each slot prepares its own folder and window, so a switch set in one cannot
// reach another. The folder is declared before the window and so outlives it. Where cues are
// compared, the recorded list is emptied just before the action, which keeps cues from the start
// out of the result.
class MainWindowCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void commandsAndToolBar() {
    PreparedFolder prepared;
    RunningWindow run(prepared.folder);
    QVERIFY(run.window.start());
    // Every command of the window has its operation now.
    for (Command command : allCommands()) QVERIFY(run.window.commandEnabled(command));

    auto* toolBar = run.child<QToolBar>("Toolbar1");
    const QList<QAction*> places = toolBar->actions();
    // The fixed positions below run up to 24, so they need exactly this many actions; a mismatch
    // ends the slot before any is read.
    QCOMPARE(places.size(), 25);
    for (int i : {0, 2, 6, 12, 20, 22, 24}) QVERIFY(places[i]->isSeparator());
    QCOMPARE(places[1]->text(), QString::fromUtf8("更新"));
    QCOMPARE(places[1]->toolTip(), QString::fromUtf8("更新开奖数据"));
    QCOMPARE(places[17]->text(), QString::fromUtf8("组选"));
    QCOMPARE(places[17]->toolTip(), QString::fromUtf8("直选号转组选"));
    QCOMPARE(places[23]->text(), QString::fromUtf8("退出"));
    QVERIFY(!places[23]->icon().isNull());

    // The tool-bar button "参数" shows the parameter panel in front.
    auto* panel = run.child<QWidget>("Frame1");
    // The window is started but not shown, so isVisible() would be false for the panel in either
    // state. isHidden() tells the panel's own state.
    QVERIFY(panel->isHidden());
    places[3]->trigger();
    QVERIFY(!panel->isHidden());

    // Every context-menu command is reachable; submenus hold their entries.
    QMenu* menu = contextMenuOf(run.window);
    // Separators are left out, so the comparison fixes the captions and their order but not the
    // grouping.
    QStringList captions;
    for (QAction* action : menu->actions()) {
      if (!action->isSeparator()) captions << action->text();
    }
    QCOMPARE(captions, QStringList({QString::fromUtf8("更新数据"), QString::fromUtf8("参数设置"),
                                    QString::fromUtf8("执行统计"), QString::fromUtf8("验证组合"),
                                    QString::fromUtf8("组合选择"), QString::fromUtf8("生成投单"),
                                    QString::fromUtf8("投单选择"), QString::fromUtf8("投单操作"),
                                    QString::fromUtf8("访问网站"), QString::fromUtf8("在线升级"),
                                    QString::fromUtf8("退出软件")}));
    // actions() counts separators as well as commands.
    QCOMPARE(menu->findChild<QMenu*>(QStringLiteral("tdczxm"))->actions().size(), 7);
  }

  void rightClicksOpenTheContextMenu() {
    PreparedFolder prepared;
    RunningWindow run(prepared.folder);
    QVERIFY(run.startAndShow());
    QVERIFY(QTest::qWaitForWindowExposed(&run.window));
    for (const char* name : {"Listtzd", "tzh"}) {
      QWidget* viewport = run.child<QAbstractScrollArea>(name)->viewport();
      // Only a release is sent, with no press before it, and it goes to the viewport, where a
      // scroll area receives its mouse events.
      QTest::mouseRelease(viewport, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
      QTRY_VERIFY(contextMenuOf(run.window)->isVisible());
      // Hidden again so that the next check cannot pass on the menu this click opened.
      contextMenuOf(run.window)->hide();
    }
    auto* stats = run.child<QTableView>("CPtjsj");
    const QRect cell = stats->visualRect(stats->model()->index(0, 1));
    QTest::mouseRelease(stats->viewport(), Qt::RightButton, Qt::NoModifier, cell.center());
    QTRY_VERIFY(contextMenuOf(run.window)->isVisible());
    contextMenuOf(run.window)->hide();
    // The same on the frozen columns, with the grid scrolled sideways.
    auto* frozen = run.child<FrozenColumnTableView>("CPtjsj");
    // Leaves 100 pixels beside the frozen columns, too few for the rest, so the horizontal scroll
    // bar gets a range.
    frozen->resize(frozen->frozenWidth() + 100, frozen->height());
    // The range follows from a layout that may run later. Without the wait the next line could
    // scroll to a maximum of 0 and move nothing.
    QTRY_VERIFY(frozen->horizontalScrollBar()->maximum() > 0);
    frozen->horizontalScrollBar()->setValue(frozen->horizontalScrollBar()->maximum());
    QTableView* part = frozen->frozenPart();
    // The frozen columns are a view of their own, so both the receiver and the cell's position are
    // taken from that view and not from the grid.
    QTest::mouseRelease(part->viewport(), Qt::RightButton, Qt::NoModifier,
                        part->visualRect(part->model()->index(0, 1)).center());
    QTRY_VERIFY(contextMenuOf(run.window)->isVisible());
    contextMenuOf(run.window)->hide();
  }

  void randomRegroupingButton() {
    PreparedFolder prepared;
    RunningWindow run(prepared.folder);
    QVERIFY(run.window.start());
    const std::string before = ini(prepared.folder, "随1");
    run.player.cues.clear();
    QTest::mouseClick(run.child<QWidget>("Command3_0"), Qt::LeftButton);
    QCOMPARE(
        run.dialogs.messages,
        std::vector<std::string>{"随机分组操作成功，软件共产生10个重新分组，请执行数据统计操作！"});
    QCOMPARE(run.player.cues, std::vector<std::string>{"1"});
    // The change is checked on the first grouping only; the loop then checks that all ten named in
    // the message are stored with 32 bytes each.
    QVERIFY(ini(prepared.folder, "随1") != before);
    for (int r = 1; r <= 10; ++r) {
      QCOMPARE(ini(prepared.folder, "随" + std::to_string(r)).size(), size_t{32});
    }
  }

  void tipsSwitch() {
    PreparedFolder prepared;
    RunningWindow run(prepared.folder);
    QVERIFY(run.window.start());
    auto* history = run.child<QWidget>("CPhistory");
    // Without a tip at the start, the empty tips checked below would prove nothing.
    QVERIFY(!history->toolTip().isEmpty());
    run.child<QCheckBox>("Check3")->click();
    for (const char* name : {"CPhistory", "Listxm", "CPtjsj", "Listtzd", "tzh", "Frame1", "Frame3",
                             "Frame4", "Framejh"}) {
      QVERIFY2(run.child<QWidget>(name)->toolTip().isEmpty(), name);
    }
    run.player.cues.clear();
    run.child<QCheckBox>("Check3")->click();
    // The messages are not cleared between the two clicks, so finding just this one also shows
    // that switching the tips off raised none.
    QCOMPARE(run.dialogs.messages,
             std::vector<std::string>{"好的，窗口各部件的功能提示已经开启，下次重启软件生效！"});
    QCOMPARE(run.player.cues, std::vector<std::string>{"1"});
    // Switching the tips on again does not bring them back in the running window, as the message
    // says.
    QVERIFY(history->toolTip().isEmpty());
  }

  void tipsAreOffFromTheStartWhenSaved() {
    PreparedFolder prepared;
    // Written before the window starts, so that the start finds the switch already saved.
    writeIniValue(kSettingsSection, "c3", "1", prepared.folder.settingsFile());
    RunningWindow run(prepared.folder);
    QVERIFY(run.window.start());
    QVERIFY(run.child<QWidget>("Listxm")->toolTip().isEmpty());
    // Restoring the saved switch must not raise the message that a click on it can bring.
    QVERIFY(run.dialogs.messages.empty());
  }

  void soundSwitchSilencesEveryCue() {
    PreparedFolder prepared;
    RunningWindow run(prepared.folder);
    QVERIFY(run.window.start());
    run.child<QCheckBox>("Check4")->setChecked(true);
    run.player.cues.clear();
    QTest::mouseClick(run.child<QWidget>("Command3_0"), Qt::LeftButton);
    // A cue requested directly is silenced too, so the switch holds for more than the button's own
    // cue.
    run.window.playCue(SoundCue::Ok);
    QVERIFY(run.player.cues.empty());
    // The button's message still arrives, which shows that the cues are missing because of the
    // switch and not because the click did nothing.
    QCOMPARE(run.dialogs.messages.size(), size_t{1});
  }
};

QTEST_MAIN(MainWindowCommandsTest)
#include "main_window_commands_test.moc"
