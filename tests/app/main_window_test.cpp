#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <memory>

#include "app/command_table.h"
#include "app/main_window.h"
#include "files/ini_store.h"
#include "files/text_file.h"
#include "history/history_file.h"
#include "slips/snapshot_file.h"
#include "stats/item_view.h"
#include "stats/statistics_run.h"
#include "support/draw_generator.h"
#include "support/temp_folder.h"
#include "test_doubles.h"
#include "view/frozen_column_table_view.h"
#include "window_fixture.h"

using namespace tolvane;
using tolvane::testing::RecordingPlayer;
using tolvane::testing::ScriptedDialogs;

namespace {

std::string ini(const ProgramFolder& folder, std::string_view key) {
  return readIniValue(kSettingsSection, key, folder.settingsFile());
}

StatsRowCells row(const std::string& item, const std::string& label, int due) {
  return {"", item, label, std::to_string(due), "1", "3", "4", "5★6★4", "00001"};
}

// A program folder as an earlier orderly run leaves it, with statistics rows,
// slips and the full statistics file.
struct PreparedFolder : tolvane::testing::WindowFolder {
  explicit PreparedFolder(size_t draws = 120) : WindowFolder(draws) {
    snapshot.panel2 = "★统计截止期号：2000120";
    snapshot.panel3 = "▲当前显示项目：★全部形态 共3条";
    snapshot.slipNames = {"2000121期●豹子000", "2000121期●奇偶分布奇奇奇"};
    snapshot.rows = {row("●豹子", "000", 120), row("●奇偶分布", "奇奇奇", 12),
                     row("●大小分布", "大大小", 9)};
    writeSnapshotFile(folder.snapshotFile(), snapshot);
    writeTextFileAtomically(folder.allPatternsFile(),
                            "|●豹子|000|120|1|3|4|5★6★4|00003\r\n"
                            "|●奇偶分布|奇奇奇|12|1|3|4|5★6★4|00002\r\n"
                            "|●大小分布|大大小|9|1|3|4|5★6★4|00001\r\n");
  }

  // Leaves more statistics rows than the grid can show, so that it scrolls.
  void fillStatisticsGrid() {
    snapshot.rows.assign(400, row("●豹子", "000", 1));
    writeSnapshotFile(folder.snapshotFile(), snapshot);
  }

  Snapshot snapshot;
};

struct RunningWindow {
  explicit RunningWindow(const ProgramFolder& folder) : window(folder, dialogs, player) {}
  ScriptedDialogs dialogs;
  RecordingPlayer player;
  MainWindow window;

  // Starts the window and, when the start succeeds, shows it.
  bool startAndShow() {
    if (!window.start()) return false;
    window.showStarted();
    return true;
  }

  template <typename T>
  T* child(const char* name) {
    return tolvane::testing::findControl<T>(window, name);
  }
};

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void startShowsThePreparedFolder() {
    PreparedFolder prepared;
    writeIniValue(kSettingsSection, "xm", "2", prepared.folder.settingsFile());
    writeIniValue(kSettingsSection, "t3", "5", prepared.folder.settingsFile());
    RunningWindow run(prepared.folder);
    QVERIFY(run.startAndShow());

    QVERIFY(run.dialogs.prompts.empty());
    QCOMPARE(run.window.userName(), std::string("李四"));
    QCOMPARE(run.window.windowTitle(),
             QString::fromUtf8("3DTolvane V1.0.0.0--共有历史数据 120 期"));

    auto* history = run.child<QTableView>("CPhistory");
    QCOMPARE(history->model()->rowCount(), 120);
    QCOMPARE(history->model()->columnCount(), 43);
    QCOMPARE(history->model()->headerData(0, Qt::Horizontal).toString(),
             QString::fromUtf8("期 号"));
    QCOMPARE(history->model()->index(119, 0).data().toString(),
             QString::fromStdString(prepared.history.latest().issue));
    QCOMPARE(history->model()->index(119, 2).data().toString(),
             QString::fromStdString(prepared.history.latest().group));
    const TwipScale scale = run.window.twipScale();
    QCOMPARE(history->columnWidth(0), scale.toPixels(900));
    QCOMPARE(history->columnWidth(1), scale.toPixels(550));
    QCOMPARE(history->columnWidth(42), scale.toPixels(300));

    auto* stats = run.child<QTableView>("CPtjsj");
    QCOMPARE(stats->model()->rowCount(), 3);
    QCOMPARE(stats->model()->index(1, 2).data().toString(), QString::fromUtf8("奇奇奇"));
    QCOMPARE(stats->model()->index(0, 8).data().toString(), QString::fromUtf8("00001"));
    QCOMPARE(stats->model()->index(0, 2).data(Qt::BackgroundRole).value<QBrush>().color(),
             QColor(0xFC, 0x68, 0x49));
    QCOMPARE(stats->model()->index(0, 0).data(Qt::ForegroundRole).value<QBrush>().color(),
             QColor(0xFF, 0x00, 0x00));
    QVERIFY(stats->model()->index(0, 2).data(Qt::FontRole).value<QFont>().bold());
    QCOMPARE(stats->model()->headerData(7, Qt::Horizontal).toString(),
             QString::fromUtf8("出  现  图  例"));
    QVERIFY(stats->isColumnHidden(8));
    QCOMPARE(stats->columnWidth(2), scale.toPixels(2900));

    auto* items = run.child<QListView>("Listxm");
    QCOMPARE(items->model()->rowCount(), 4);
    QCOMPARE(items->model()->index(0, 0).data().toString(), QString::fromUtf8("★全部形态"));
    QCOMPARE(items->model()->index(3, 0).data().toString(), QString::fromUtf8("●大小分布"));
    QCOMPARE(items->currentIndex().row(), 2);

    QAbstractItemModel* slips = run.child<QListView>("Listtzd")->model();
    QCOMPARE(slips->rowCount(), 2);
    QCOMPARE(slips->index(1, 0).data().toString(), QString::fromUtf8("2000121期●奇偶分布奇奇奇"));
    QCOMPARE(slips->index(1, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
    QCOMPARE(run.child<QTextEdit>("tzh")->toPlainText(),
             QString::fromUtf8("点击上面一份投注单，在此查看该投注单中的投注号码"));

    QCOMPARE(run.window.panelText(2), QString::fromUtf8("★统计截止期号：2000120"));
    QCOMPARE(run.window.panelText(3), QString::fromUtf8("▲当前显示项目：★全部形态 共3条"));
    QVERIFY(run.window.panelText(1).startsWith(QString::fromUtf8("■启动用时：0 小时 0 分 ")));
    QCOMPARE(run.window.panelText(4), QString::fromUtf8("彩市有风险，请谨慎加入！！！"));
    QCOMPARE(run.child<QLineEdit>("Text3")->text(), QStringLiteral("5"));
    QCOMPARE(run.child<QProgressBar>("jdt")->value(), 100);
    QVERIFY(run.window.isMaximized());
    QVERIFY(!run.player.cues.empty());
    QCOMPARE(run.player.cues.front(), std::string("ok"));
    // First start of the regroupings.
    QCOMPARE(ini(prepared.folder, "随10").size(), size_t{32});
  }

  void restartFindsTheSameView() {
    PreparedFolder prepared;
    QPoint parameterPanelPlace;
    {
      RunningWindow run(prepared.folder);
      QVERIFY(run.startAndShow());
      auto* items = run.child<QListView>("Listxm");
      items->setCurrentIndex(items->model()->index(3, 0));
      run.child<QLineEdit>("Text3")->setText(QStringLiteral("7"));
      run.child<QCheckBox>("Check4")->setChecked(true);
      run.child<QWidget>("Frame1")->move(40, 50);
      parameterPanelPlace = run.child<QWidget>("Frame1")->pos();
      writeTextFileAtomically(prepared.folder.downloadFile(), "left over");
      run.window.close();
    }
    QVERIFY(!std::filesystem::exists(prepared.folder.downloadFile()));
    QCOMPARE(readSnapshotFile(prepared.folder.snapshotFile()), prepared.snapshot);
    QCOMPARE(ini(prepared.folder, "xm"), std::string("3"));
    QCOMPARE(ini(prepared.folder, "ch4"), std::string("1"));
    QCOMPARE(ini(prepared.folder, "c4"), std::string("按温度排序"));
    QCOMPARE(ini(prepared.folder, "hqxz"), std::string(30, '1'));
    QCOMPARE(ini(prepared.folder, "hqsz"), std::string("012345678901234567890123456789"));
    QVERIFY(ini(prepared.folder, "w").starts_with("2|"));

    RunningWindow again(prepared.folder);
    QVERIFY(again.startAndShow());
    QCOMPARE(again.child<QListView>("Listxm")->currentIndex().row(), 3);
    QCOMPARE(again.child<QLineEdit>("Text3")->text(), QStringLiteral("7"));
    QVERIFY(again.child<QCheckBox>("Check4")->isChecked());
    // Sound cues are off: nothing was played at start.
    QVERIFY(again.player.cues.empty());
    QCOMPARE(again.child<QWidget>("Frame1")->pos(), parameterPanelPlace);
    QCOMPARE(again.window.statsGrid().cellTexts(), prepared.snapshot.rows);
    QCOMPARE(again.window.panelText(3), QString::fromStdString(prepared.snapshot.panel3));
    QCOMPARE(again.child<QListView>("Listtzd")->model()->rowCount(), 2);
  }

  void shutdownWritesTheSettingsInOrder() {
    tolvane::testing::TempFolder temp;
    const ProgramFolder folder(temp.path());
    {
      RunningWindow run(folder);
      run.dialogs.inputAnswer = "王五";
      QVERIFY(run.startAndShow());
      run.window.runCommand(Command::Exit);
    }
    const std::vector<std::string> lines = splitCrLf(readWholeFile(folder.settingsFile()));
    std::vector<std::string> keys;
    for (const std::string& line : lines) {
      if (!line.empty() && line[0] != '[' && !line.starts_with("随")) {
        keys.push_back(line.substr(0, line.find('=')));
      }
    }
    QCOMPARE(keys, (std::vector<std::string>{"c4", "xm", "jh", "cs", "f3", "c1", "c3", "ch4", "t3",
                                             "zst", "w", "hqxz", "hqsz"}));
    QCOMPARE(ini(folder, "jh"), std::string("5160|2670"));
    QCOMPARE(ini(folder, "cs"), std::string("8010|990"));
    // No history: the snapshot keeps the one empty row of an empty view.
    const Snapshot snapshot = readSnapshotFile(folder.snapshotFile());
    QCOMPARE(snapshot.panel2, std::string("★统计截止期号：没有数据"));
  }

  void theNamePromptEndsTheProgramOnAnEmptyAnswer_data() {
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("empty answer") << false;
    QTest::newRow("cancelled") << true;
  }
  void theNamePromptEndsTheProgramOnAnEmptyAnswer() {
    QFETCH(bool, cancelled);
    tolvane::testing::TempFolder temp;
    const ProgramFolder folder(temp.path());
    RunningWindow run(folder);
    run.dialogs.inputAnswer = cancelled ? std::nullopt : std::optional<std::string>("");
    QVERIFY(!run.window.start());
    QCOMPARE(run.dialogs.prompts, std::vector<std::string>{"您叫什么名字？请输入您的正确姓名。"});
    QVERIFY(std::filesystem::is_directory(folder.slipFolder()));
    QVERIFY(!std::filesystem::exists(folder.userFile()));
    QVERIFY(!std::filesystem::exists(folder.settingsFile()));
    run.window.close();
    QVERIFY(!std::filesystem::exists(folder.snapshotFile()));
  }

  void theNameIsAskedOnlyOnce() {
    tolvane::testing::TempFolder temp;
    const ProgramFolder folder(temp.path());
    {
      RunningWindow run(folder);
      QVERIFY(run.window.start());
      QCOMPARE(run.dialogs.prompts.size(), size_t{1});
    }
    QCOMPARE(readIniValue(kUserSection, kUserKey, folder.userFile()), std::string("测试用户"));
    RunningWindow again(folder);
    QVERIFY(again.window.start());
    QVERIFY(again.dialogs.prompts.empty());
    QCOMPARE(again.window.userName(), std::string("测试用户"));
  }

  void settingsWithTheWrongNumberOfPartsAreIgnored() {
    PreparedFolder prepared;
    writeIniValue(kSettingsSection, "jh", "5160", prepared.folder.settingsFile());
    writeIniValue(kSettingsSection, "cs", "1000|2000|3000", prepared.folder.settingsFile());
    writeIniValue(kSettingsSection, "f3", "3000|1500", prepared.folder.settingsFile());
    writeIniValue(kSettingsSection, "c1", "1", prepared.folder.settingsFile());
    writeIniValue(kSettingsSection, "w", "0|600|450|15000|9000", prepared.folder.settingsFile());
    RunningWindow run(prepared.folder);
    QVERIFY(run.startAndShow());
    const TwipScale scale = run.window.twipScale();
    QCOMPARE(run.child<QWidget>("Framejh")->x(), scale.toPixels(5160));
    QCOMPARE(run.child<QWidget>("Frame1")->x(), scale.toPixels(8010));
    QCOMPARE(run.child<QWidget>("Frame3")->x(), scale.toPixels(3000));
    QVERIFY(run.child<QWidget>("Frame3")->isVisible());
    QVERIFY(!run.window.isMaximized());
    QCOMPARE(run.window.width(), scale.toPixels(15000));
  }

  void ballPanelSettingsSurviveARun() {
    PreparedFolder prepared;
    const std::string shown = "111111111110111111111111111111";
    const std::string digits =
        "9876543210"
        "5038194276"
        "0123456789";
    writeIniValue(kSettingsSection, "hqxz", shown, prepared.folder.settingsFile());
    writeIniValue(kSettingsSection, "hqsz", digits, prepared.folder.settingsFile());
    writeIniValue(kSettingsSection, "c4", "按球值排序", prepared.folder.settingsFile());
    {
      RunningWindow run(prepared.folder);
      QVERIFY(run.window.start());
      auto* items = run.child<QListView>("Listxm");
      items->setCurrentIndex(items->model()->index(2, 0));
      run.window.close();
    }
    QCOMPARE(ini(prepared.folder, "xm"), std::string("2"));  // the shutdown did write
    QCOMPARE(ini(prepared.folder, "hqxz"), shown);
    QCOMPARE(ini(prepared.folder, "hqsz"), digits);
    QCOMPARE(ini(prepared.folder, "c4"), std::string("按球值排序"));
  }

  void theLayoutFollowsTheWindowWidth() {
    PreparedFolder prepared;
    writeIniValue(kSettingsSection, "w", "0|0|0|18000|12000", prepared.folder.settingsFile());
    RunningWindow run(prepared.folder);
    QVERIFY(run.startAndShow());
    const TwipScale scale = run.window.twipScale();
    auto* stats = run.child<QTableView>("CPtjsj");
    for (int width : {16000, 26000}) {
      run.window.resize(scale.toPixels(width), scale.toPixels(12000));
      run.window.layoutWindow();
      const int client = scale.toTwips(run.child<QWidget>("client")->width());
      const int expected = client + 120 - 2315 - 2025 - 5220 - 480;
      QVERIFY(std::abs(stats->width() - scale.toPixels(expected)) <= 1);
      const int legend = expected < 9000 ? 2000 : expected - 9000;
      QVERIFY(std::abs(stats->columnWidth(7) - scale.toPixels(legend)) <= 1);
      QCOMPARE(stats->horizontalScrollBarPolicy(),
               expected < 9000 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
      auto* slips = run.child<QWidget>("Listtzd");
      QVERIFY(std::abs(slips->x() - (stats->x() + stats->width() + scale.toPixels(30))) <= 1);
    }
    QCOMPARE(run.player.cues.back(), std::string("3"));
  }

  void commandsAndToolBar() {
    PreparedFolder prepared;
    RunningWindow run(prepared.folder);
    QVERIFY(run.window.start());
    // Every command of the window has its operation now.
    for (Command command : allCommands()) QVERIFY(run.window.commandEnabled(command));

    auto* toolBar = run.child<QToolBar>("Toolbar1");
    const QList<QAction*> places = toolBar->actions();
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
    QVERIFY(panel->isHidden());
    places[3]->trigger();
    QVERIFY(!panel->isHidden());

    // Every context-menu command is reachable; submenus hold their entries.
    QMenu* menu = run.window.contextMenu();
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
    QCOMPARE(menu->findChild<QMenu*>(QStringLiteral("tdczxm"))->actions().size(), 7);
  }

  void rightClicksOpenTheContextMenu() {
    PreparedFolder prepared;
    RunningWindow run(prepared.folder);
    QVERIFY(run.startAndShow());
    QVERIFY(QTest::qWaitForWindowExposed(&run.window));
    for (const char* name : {"Listtzd", "tzh"}) {
      QWidget* viewport = run.child<QAbstractScrollArea>(name)->viewport();
      QTest::mouseRelease(viewport, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
      QTRY_VERIFY(run.window.contextMenu()->isVisible());
      run.window.contextMenu()->hide();
    }
    auto* stats = run.child<QTableView>("CPtjsj");
    const QRect cell = stats->visualRect(stats->model()->index(0, 1));
    QTest::mouseRelease(stats->viewport(), Qt::RightButton, Qt::NoModifier, cell.center());
    QTRY_VERIFY(run.window.contextMenu()->isVisible());
    run.window.contextMenu()->hide();
    // The same on the frozen columns, with the grid scrolled sideways.
    auto* frozen = run.child<FrozenColumnTableView>("CPtjsj");
    frozen->resize(frozen->frozenWidth() + 100, frozen->height());
    QTRY_VERIFY(frozen->horizontalScrollBar()->maximum() > 0);
    frozen->horizontalScrollBar()->setValue(frozen->horizontalScrollBar()->maximum());
    QTableView* part = frozen->frozenPart();
    QTest::mouseRelease(part->viewport(), Qt::RightButton, Qt::NoModifier,
                        part->visualRect(part->model()->index(0, 1)).center());
    QTRY_VERIFY(run.window.contextMenu()->isVisible());
    run.window.contextMenu()->hide();
  }

  void frozenColumnsStayInPlaceWhileTheGridScrolls_data() {
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("frozenColumns");
    QTest::newRow("history") << QStringLiteral("CPhistory") << 1;
    QTest::newRow("statistics") << QStringLiteral("CPtjsj") << 2;
  }

  void frozenColumnsStayInPlaceWhileTheGridScrolls() {
    QFETCH(QString, grid);
    QFETCH(int, frozenColumns);
    PreparedFolder prepared;
    prepared.fillStatisticsGrid();
    RunningWindow run(prepared.folder);
    QVERIFY(run.startAndShow());
    QVERIFY(QTest::qWaitForWindowExposed(&run.window));
    auto* view = run.child<FrozenColumnTableView>(grid.toLatin1().constData());
    QCOMPARE(view->frozenColumnCount(), frozenColumns);
    QTableView* part = view->frozenPart();
    QAbstractItemModel* model = view->model();
    QCOMPARE(part->model(), model);
    QCOMPARE(part->selectionModel(), view->selectionModel());

    // Narrow enough that most columns are out of view.
    view->resize(view->frozenWidth() + 150, view->height());
    QTRY_VERIFY(view->horizontalScrollBar()->maximum() > 0);
    view->verticalScrollBar()->setValue(0);
    view->horizontalScrollBar()->setValue(0);
    const QModelIndex lastFrozen = model->index(1, frozenColumns - 1);
    const QModelIndex scrolling = model->index(1, frozenColumns + 1);
    const QRect frozenBefore = view->visualRect(lastFrozen);
    const QRect scrollingBefore = view->visualRect(scrolling);

    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
    QCOMPARE(view->visualRect(lastFrozen), frozenBefore);
    QVERIFY(view->visualRect(scrolling).left() < scrollingBefore.left());
    QVERIFY(part->isVisible());
    QCOMPARE(part->x(), view->viewport()->x());
    QCOMPARE(part->viewport()->mapTo(view, QPoint()), view->viewport()->mapTo(view, QPoint()));
    QCOMPARE(part->width(), view->frozenWidth());
    QCOMPARE(part->viewport()->height(), view->viewport()->height());
    QCOMPARE(part->visualRect(lastFrozen), frozenBefore);
    for (int column = frozenColumns; column < model->columnCount(); ++column) {
      QVERIFY(part->isColumnHidden(column));
    }
    QCOMPARE(view->indexAt(frozenBefore.center()), lastFrozen);

    // A click on the frozen part is a click on the grid's frozen cell.
    QSignalSpy clicked(view, &QAbstractItemView::clicked);
    QTest::mouseClick(part->viewport(), Qt::LeftButton, Qt::NoModifier, frozenBefore.center());
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).value<QModelIndex>(), lastFrozen);
    QVERIFY(view->selectionModel()->isSelected(lastFrozen));
    QCOMPARE(view->horizontalScrollBar()->value(), view->horizontalScrollBar()->maximum());

    // Both parts show the same rows, whichever side is scrolled.
    view->verticalScrollBar()->setValue(7);
    QCOMPARE(part->verticalScrollBar()->value(), 7);
    QCOMPARE(part->rowAt(1), view->rowAt(1));
    const QPointF at = frozenBefore.center();
    QWheelEvent wheel(at, part->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(part->viewport(), &wheel);
    QVERIFY(view->verticalScrollBar()->value() > 7);
    QCOMPARE(part->verticalScrollBar()->value(), view->verticalScrollBar()->value());
    QCOMPARE(part->rowAt(1), view->rowAt(1));
    QCOMPARE(part->rowAt(view->viewport()->height() - 2),
             view->rowAt(view->viewport()->height() - 2));

    // A frozen column's header is this grid's header section.
    QSignalSpy headerClicks(view->horizontalHeader(), &QHeaderView::sectionClicked);
    QHeaderView* frozenHeader = part->horizontalHeader();
    const QPoint onHeader(frozenHeader->sectionViewportPosition(frozenColumns - 1) +
                              frozenHeader->sectionSize(frozenColumns - 1) / 2,
                          frozenHeader->height() / 2);
    QTest::mouseClick(frozenHeader->viewport(), Qt::LeftButton, Qt::ControlModifier, onHeader);
    QCOMPARE(headerClicks.count(), 1);
    QCOMPARE(headerClicks.at(0).at(0).toInt(), frozenColumns - 1);
    if (view->selectionMode() == QAbstractItemView::ExtendedSelection) {
      QVERIFY(view->selectionModel()->isColumnSelected(frozenColumns - 1));
    }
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
    QVERIFY(!history->toolTip().isEmpty());
    run.child<QCheckBox>("Check3")->click();
    for (const char* name : {"CPhistory", "Listxm", "CPtjsj", "Listtzd", "tzh", "Frame1", "Frame3",
                             "Frame4", "Framejh"}) {
      QVERIFY2(run.child<QWidget>(name)->toolTip().isEmpty(), name);
    }
    run.player.cues.clear();
    run.child<QCheckBox>("Check3")->click();
    QCOMPARE(run.dialogs.messages,
             std::vector<std::string>{"好的，窗口各部件的功能提示已经开启，下次重启软件生效！"});
    QCOMPARE(run.player.cues, std::vector<std::string>{"1"});
    QVERIFY(history->toolTip().isEmpty());
  }

  void tipsAreOffFromTheStartWhenSaved() {
    PreparedFolder prepared;
    writeIniValue(kSettingsSection, "c3", "1", prepared.folder.settingsFile());
    RunningWindow run(prepared.folder);
    QVERIFY(run.window.start());
    QVERIFY(run.child<QWidget>("Listxm")->toolTip().isEmpty());
    QVERIFY(run.dialogs.messages.empty());
  }

  void soundSwitchSilencesEveryCue() {
    PreparedFolder prepared;
    RunningWindow run(prepared.folder);
    QVERIFY(run.window.start());
    run.child<QCheckBox>("Check4")->setChecked(true);
    run.player.cues.clear();
    QTest::mouseClick(run.child<QWidget>("Command3_0"), Qt::LeftButton);
    run.window.playCue("ok");
    QVERIFY(run.player.cues.empty());
    QCOMPARE(run.dialogs.messages.size(), size_t{1});
  }

  void floatingPanelsDragAndClose() {
    PreparedFolder prepared;
    RunningWindow run(prepared.folder);
    QVERIFY(run.startAndShow());
    auto* check1 = run.child<QCheckBox>("Check1");
    check1->setChecked(true);
    auto* balls = run.child<QWidget>("Frame3");
    QVERIFY(balls->isVisible());

    const QPoint start = balls->pos();
    QTest::mousePress(balls, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(30, 25), balls->mapToGlobal(QPointF(30, 25)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(balls, &move);
    QCOMPARE(balls->pos(), start + QPoint(20, 15));
    // Moving with the right button held as well does not drag.
    QMouseEvent both(QEvent::MouseMove, QPointF(50, 50), balls->mapToGlobal(QPointF(50, 50)),
                     Qt::NoButton, Qt::LeftButton | Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(balls, &both);
    QCOMPARE(balls->pos(), start + QPoint(20, 15));
    QTest::mouseRelease(balls, Qt::LeftButton, Qt::NoModifier, QPoint(30, 25));

    QTest::mousePress(balls, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    QVERIFY(!balls->isVisible());
    QVERIFY(!check1->isChecked());

    // The chart frame moves and closes its outer panel.
    auto* outer = run.child<QWidget>("frameZST");
    outer->show();
    auto* chart = run.child<QWidget>("Frame4");
    const QPoint outerStart = outer->pos();
    // A press on the frame's background (not on its figure labels).
    QTest::mousePress(chart, Qt::LeftButton, Qt::NoModifier, QPoint(5, 60));
    QMouseEvent drag(QEvent::MouseMove, QPointF(9, 68), chart->mapToGlobal(QPointF(9, 68)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(chart, &drag);
    QCOMPARE(outer->pos(), outerStart + QPoint(4, 8));
    QTest::mousePress(chart, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    QVERIFY(!outer->isVisible());
  }

  void wheelPagesTheFocusedStatisticsGrid() {
    PreparedFolder prepared;
    prepared.fillStatisticsGrid();
    RunningWindow run(prepared.folder);
    QVERIFY(run.startAndShow());
    QVERIFY(QTest::qWaitForWindowActive(&run.window));
    auto* stats = run.child<QTableView>("CPtjsj");
    QScrollBar* bar = stats->verticalScrollBar();
    const auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
      const QPointF at(20, 40);
      QWheelEvent event(at, stats->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                        Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
      QApplication::sendEvent(stats->viewport(), &event);
    };

    stats->setFocus();
    QTRY_VERIFY(stats->hasFocus());
    const int rowsPerPage = stats->viewport()->height() / stats->rowHeight(0);
    QVERIFY(rowsPerPage > 3);
    wheel(-120, Qt::NoModifier);
    const int paged = bar->value();
    QVERIFY2(paged >= rowsPerPage - 2, qPrintable(QString::number(paged)));
    wheel(-120, Qt::ControlModifier);
    QCOMPARE(bar->value(), paged);
    wheel(120, Qt::NoModifier);
    QVERIFY(bar->value() < paged);
  }

  void restoringFromMaximisedCentresTwoThirdsOfTheScreen() {
    PreparedFolder prepared;
    RunningWindow run(prepared.folder);
    QVERIFY(run.startAndShow());
    QTRY_VERIFY(run.window.isMaximized());
    run.window.layoutWindow();
    run.window.showNormal();
    const QRect screen = run.window.screen()->geometry();
    QTRY_COMPARE(run.window.geometry().size(),
                 QSize(screen.width() * 2 / 3, screen.height() * 2 / 3));
    QCOMPARE(run.window.geometry().topLeft(),
             screen.topLeft() + QPoint((screen.width() - screen.width() * 2 / 3) / 2,
                                       (screen.height() - screen.height() * 2 / 3) / 2));
  }

  void statisticsRunWithTheConfirmationAnswered() {
    PreparedFolder prepared(60);
    RunningWindow run(prepared.folder);
    QVERIFY(run.startAndShow());

    // Cancel: nothing changes.
    run.dialogs.confirmAnswers = {false};
    run.player.cues.clear();
    run.window.runCommand(Command::StatisticsRun);
    QCOMPARE(run.dialogs.questions, std::vector<std::string>{std::string(kRunConfirmation)});
    QCOMPARE(run.window.statsGrid().cellTexts(), prepared.snapshot.rows);
    QVERIFY(run.player.cues.empty());

    // OK: the run fills the grid while the window is disabled and the progress
    // bar moves.
    auto* bar = run.child<QProgressBar>("jdt");
    std::vector<int> steps;
    bool enabledDuringRun = false;
    connect(bar, &QProgressBar::valueChanged, this, [&](int value) {
      steps.push_back(value);
      if (value > 0 && value < kRunProgressSteps) enabledDuringRun |= run.window.isEnabled();
    });
    run.window.runCommand(Command::StatisticsRun);
    QVERIFY(steps.size() > 1000);
    QCOMPARE(bar->maximum(), kRunProgressSteps);
    QCOMPARE(bar->value(), kRunProgressSteps);
    QVERIFY(!enabledDuringRun);
    QVERIFY(run.window.isEnabled());
    QCOMPARE(run.player.cues.front(), std::string("start"));
    QCOMPARE(run.player.cues.back(), std::string("success"));

    const std::vector<StatsRowCells> rows = run.window.statsGrid().cellTexts();
    QVERIFY(rows.size() > 1000);
    QCOMPARE(readAllPatternsRows(prepared.folder.allPatternsFile()), rows);
    QCOMPARE(run.window.statsGrid().row(0).styles[2], StatsGrid::standardStyle(2));
    QAbstractItemModel* items = run.child<QListView>("Listxm")->model();
    QCOMPARE(static_cast<size_t>(items->rowCount()), rows.size() + 1);
    QCOMPARE(items->index(1, 0).data().toString(), QString::fromStdString(rows.front()[1]));
    QCOMPARE(run.window.panelText(2),
             QString::fromStdString("★统计截止期号：" + prepared.history.latest().issue));
    QCOMPARE(run.window.panelText(3), QString::fromStdString("▲当前显示项目：★全部形态 共" +
                                                             std::to_string(rows.size()) + "条"));
    QVERIFY(run.window.panelText(1).startsWith(QString::fromUtf8("■统计用时：")));

    // The next start shows the same view.
    run.window.close();
    RunningWindow again(prepared.folder);
    QVERIFY(again.window.start());
    QCOMPARE(again.window.statsGrid().cellTexts(), rows);
    QCOMPARE(again.child<QListView>("Listxm")->model()->rowCount(), items->rowCount());
    QCOMPARE(again.window.panelText(3), run.window.panelText(3));
  }

  void aZeroOmissionCountIsRefusedBeforeTheQuestion() {
    PreparedFolder prepared;
    RunningWindow run(prepared.folder);
    QVERIFY(run.window.start());
    run.child<QLineEdit>("Text3")->setText(QStringLiteral("abc"));
    run.player.cues.clear();
    run.window.runCommand(Command::StatisticsRun);
    QVERIFY(run.dialogs.questions.empty());
    QCOMPARE(run.dialogs.messages, std::vector<std::string>{std::string(kRunZeroCountRefusal)});
    QCOMPARE(run.player.cues, std::vector<std::string>{"error"});
    QCOMPARE(run.window.statsGrid().cellTexts(), prepared.snapshot.rows);
  }

  void aRunWithoutDrawsIsRefused() {
    tolvane::testing::TempFolder temp;
    const ProgramFolder folder(temp.path());
    RunningWindow run(folder);
    QVERIFY(run.window.start());
    run.player.cues.clear();
    run.window.runCommand(Command::StatisticsRun);
    QVERIFY(run.dialogs.questions.empty());
    QCOMPARE(run.dialogs.messages, std::vector<std::string>{std::string(kRunEmptyHistoryRefusal)});
    QCOMPARE(run.player.cues, std::vector<std::string>{"error"});
  }

  void clickingAnItemShowsAllItsPatterns() {
    PreparedFolder prepared;
    RunningWindow run(prepared.folder);
    QVERIFY(run.startAndShow());
    QVERIFY(QTest::qWaitForWindowExposed(&run.window));
    auto* items = run.child<QListView>("Listxm");
    const auto click = [&](int row) {
      const QRect place = items->visualRect(items->model()->index(row, 0));
      QTest::mouseClick(items->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
    };

    run.player.cues.clear();
    click(1);  // ●豹子: the ten triples
    QTRY_COMPARE(run.window.statsGrid().rowCount(), size_t{10});
    QCOMPARE(run.window.statsGrid().row(0).cells[1], std::string("●豹子"));
    QCOMPARE(run.window.statsGrid().row(0).cells[2], std::string("000"));
    // The hidden order key of a row that existed before is kept.
    QCOMPARE(run.window.statsGrid().row(0).cells[8], prepared.snapshot.rows[0][8]);
    QCOMPARE(run.window.panelText(3), QString::fromUtf8("▲当前显示项目：●豹子 共10条"));
    QCOMPARE(run.player.cues, std::vector<std::string>{"ok"});

    click(0);  // ★全部形态: the last run from its file
    QTRY_COMPARE(run.window.statsGrid().rowCount(), size_t{3});
    QCOMPARE(run.window.statsGrid().row(2).cells[1], std::string("●大小分布"));
    QCOMPARE(run.window.panelText(3), QString::fromUtf8("▲当前显示项目：★全部形态 共3条"));

    run.child<QLineEdit>("Text3")->setText(QStringLiteral("0"));
    run.player.cues.clear();
    click(1);
    QTRY_COMPARE(run.player.cues, std::vector<std::string>{"error"});
    QCOMPARE(run.dialogs.messages.back(), std::string(kViewZeroCountRefusal));
    QCOMPARE(run.window.statsGrid().rowCount(), size_t{3});
  }

  void minimisingWithoutATrayKeepsTheWindowReachable() {
    PreparedFolder prepared;
    RunningWindow run(prepared.folder);
    QVERIFY(run.startAndShow());
    QVERIFY(!run.window.trayAvailable());  // the offscreen desktop has none
    run.player.cues.clear();
    run.window.showMinimized();
    QTRY_VERIFY(run.window.isMinimized());
    QVERIFY(!run.window.isHidden());
    QCOMPARE(run.player.cues, std::vector<std::string>{"1"});
    // Closing while minimised keeps the placement of the previous run.
    writeIniValue(kSettingsSection, "w", "0|1|2|3|4", prepared.folder.settingsFile());
    run.window.close();
    QCOMPARE(ini(prepared.folder, "w"), std::string("0|1|2|3|4"));
  }

  void aLongHistoryLoadsWithoutStoringCells() {
    PreparedFolder prepared(10000);
    RunningWindow run(prepared.folder);
    QVERIFY(run.startAndShow());
    auto* history = run.child<QTableView>("CPhistory");
    QCOMPARE(history->model()->rowCount(), 10000);
    // The newest draw is in view.
    const QModelIndex latest = history->model()->index(9999, 0);
    QVERIFY(history->viewport()->rect().intersects(history->visualRect(latest)));
    // Ball pictures on the newest 80 rows only.
    const auto ballAt = [&](int row) {
      for (int column = 3; column < 13; ++column) {
        if (!history->model()->index(row, column).data().toString().isEmpty() &&
            history->model()->index(row, column).data(Qt::UserRole + 1).isValid()) {
          return true;
        }
      }
      return false;
    };
    QVERIFY(ballAt(9999));
    QVERIFY(ballAt(9920));
    QVERIFY(!ballAt(9919));
  }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
