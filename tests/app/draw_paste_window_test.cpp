/*
 * Drives pasting, importing, exporting and undoing draws through the real main window, with
 * scripted dialogs giving the user's answers. A slot prepares a folder, starts a window on it,
 * fires a command and, where a paste or import is running, waits with waitUntilIdle, because that
 * work ends later than the call that starts it. Results are then read from the recorded dialogs,
 * the history model and the file on disk. The prepared history holds 120 draws from 2000001 on,
 * which makes 2000121 the first new one.
 */
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include "app/main_window.h"
#include "support/file_fixtures.h"
#include "view/frozen_column_table_view.h"
#include "view/history_table_model.h"
#include "window_fixture.h"

using namespace tolvane;
using tolvane::testing::historyModelOf;
using tolvane::testing::historyViewOf;
using tolvane::testing::StartedWindow;
using tolvane::testing::verifyTwoDrawsImported;
using tolvane::testing::waitUntilIdle;
using tolvane::testing::WindowFolder;

namespace {

// The table a results page gives when its rows are selected and copied:
// newest first, a title row, the number as three balls.
QString resultsPageTable() {
  // The rows are counted from the title: title 1, heading 2, 2000122 is 3, 2000121 is 4 and the
  // unreadable 2000120 is 5, the row number the preview has to name.
  return QString::fromUtf8(
      "<html><body><!--StartFragment--><table class=\"kj\">"
      "<tr><td colspan=\"3\">福彩3D开奖结果</td></tr>"
      "<tr><th>期号</th><th>开奖日期</th><th>开奖号码</th></tr>"
      "<tr><td>2000122</td><td>2000-05-02</td><td><i>4</i><i>5</i><i>6</i></td></tr>"
      "<tr><td>2000121</td><td>2000-05-01</td><td><i>1</i><i>2</i><i>3</i></td></tr>"
      "<tr><td>2000120</td><td>2000-04-30</td><td>坏</td></tr>"
      "</table><!--EndFragment--></body></html>");
}

QAction* menuAction(MainWindow& window, const char* name) {
  return tolvane::testing::findControl<QAction>(window, name);
}

}  // namespace

// The slots share no folder or window, but the clipboard belongs to the application and outlives a
// slot, so a slot that pastes has to fill it first.
class DrawPasteWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Pastes the same clipboard twice, first by Ctrl+V and declined, then from the menu and
  // confirmed, so that the second pass also proves the first left nothing behind.
  void pastingAWebTableOverTheGridShowsAPreviewAndImportsOnConfirmation() {
    WindowFolder prepared;
    StartedWindow run(prepared.folder);
    // The clipboard takes ownership in setMimeData; deleting the object here would free it twice.
    auto* data = new QMimeData;
    data->setHtml(resultsPageTable());
    // Both formats are offered, as a browser does. Were the text read instead of the table, no
    // draw would be found and the preview below would differ.
    data->setText(QStringLiteral("ignored when a table is there"));
    QGuiApplication::clipboard()->setMimeData(data);

    // Declined: nothing written.
    run.dialogs.confirmAnswers = {false};
    // A widget gets the keyboard focus only in an active window, so without this wait the focus
    // check below could time out.
    QVERIFY(QTest::qWaitForWindowActive(&run.window));
    FrozenColumnTableView* grid = historyViewOf(run.window);
    grid->setFocus();
    QTRY_VERIFY(grid->hasFocus());
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(waitUntilIdle(run.window));
    QCOMPARE(run.dialogs.questions.size(), size_t{1});
    QCOMPARE(run.dialogs.tableColumns, (std::vector<std::string>{"期号", "开奖号码", "处理"}));
    // Oldest first, although the page lists 2000122 above 2000121, and each number is joined from
    // its three balls: 4, 5, 6 gives 456.
    QCOMPARE(run.dialogs.tableRows, (std::vector<std::vector<std::string>>{
                                        {"2000121", "123", "新增"}, {"2000122", "456", "新增"}}));
    const std::string& preview = run.dialogs.questions[0];
    // Comparing find with 0 demands that the preview starts with the totals. One unreadable row,
    // not three: the title and heading rows are not counted as failures.
    QVERIFY2(preview.find("新增 2 期，已有 0 期，冲突 0 期，无法识别 1 行。") == 0,
             preview.c_str());
    QVERIFY(preview.find("期号取自“期号”列，号码取自“开奖号码”列") != std::string::npos);
    QVERIFY(preview.find("第5行无法识别：“2000120 2000-04-30 坏”") != std::string::npos);
    QCOMPARE(prepared.drawsOnDisk(), size_t{120});

    // Confirmed from the menu entry: the rows appear as an update's.
    run.dialogs.confirmAnswers = {true};
    QAction* paste = menuAction(run.window, "ztsj");
    QCOMPARE(paste->text(), QString::fromUtf8("粘贴开奖数据…"));
    paste->trigger();
    QVERIFY(waitUntilIdle(run.window));
    verifyTwoDrawsImported(prepared, run);
    // A failed check inside verifyTwoDrawsImported only leaves that helper, so the slot has to ask
    // for itself and stop.
    if (QTest::currentTestFailed()) return;
    QVERIFY(run.played("3"));
  }

  void plainTextPastesAndAnEmptyClipboardIsExplained() {
    WindowFolder prepared;
    StartedWindow run(prepared.folder);
    // Digits in cells of their own count as one number: 7, 8 and 9 become 789.
    QGuiApplication::clipboard()->setText(QStringLiteral("2000121\t7\t8\t9\r\n"));
    menuAction(run.window, "ztsj")->trigger();
    QVERIFY(waitUntilIdle(run.window));
    QCOMPARE(run.dialogs.tableRows,
             (std::vector<std::vector<std::string>>{{"2000121", "789", "新增"}}));
    // No answer was scripted, yet the draw is written: an unanswered import question of this plain
    // kind goes ahead, while the undo and missing-draws questions further down leave the history
    // alone.
    QCOMPARE(prepared.drawsOnDisk(), size_t{121});

    QGuiApplication::clipboard()->clear();
    menuAction(run.window, "ztsj")->trigger();
    QVERIFY(waitUntilIdle(run.window));
    QVERIFY(run.dialogs.messages.back().find("剪贴板中没有开奖数据") == 0);
    // Still 121: the explained failure neither adds a draw nor takes back the one pasted before.
    QCOMPARE(prepared.drawsOnDisk(), size_t{121});
  }

  void theDrawCommandsSitInTheDrawMenuAndWaitForARunningImport() {
    WindowFolder prepared;
    StartedWindow run(prepared.folder);
    QAction* import = menuAction(run.window, "drsj_0");
    QMenu* menu = nullptr;
    // An action can sit in several widgets, so its owners are searched for a menu; with more than
    // one menu the last found is used.
    for (QObject* owner : import->associatedObjects())
      if (auto* found = qobject_cast<QMenu*>(owner)) menu = found;
    QVERIFY(menu != nullptr);
    const QList<QAction*> actions = menu->actions();
    const qsizetype at = actions.indexOf(import);
    // value() gives a null pointer past the end of the list, so an entry missing at the end fails
    // the comparison instead of reading out of range.
    QCOMPARE(actions.value(at + 1), menuAction(run.window, "ztsj"));
    QCOMPARE(actions.value(at + 2), menuAction(run.window, "dcsj"));
    QCOMPARE(actions.value(at + 3), menuAction(run.window, "cxgg"));

    const auto file = prepared.temp.path() / "draws.txt";
    tolvane::testing::writeBytes(file, "2000121 123\n");
    run.dialogs.fileAnswers = {file.string()};
    // The checks that follow have to come before waitUntilIdle, which lets the import finish and
    // the commands become available again.
    run.window.runCommand(Command::ImportDraws);
    // The file is read off the window thread; meanwhile nothing else may
    // touch the history.
    QVERIFY(run.window.historyBusy());
    QVERIFY(!menuAction(run.window, "ztsj")->isEnabled());
    QVERIFY(!menuAction(run.window, "dcsj")->isEnabled());
    QVERIFY(!run.window.commandEnabled(Command::ImportDraws));
    QVERIFY(waitUntilIdle(run.window));
    QVERIFY(menuAction(run.window, "ztsj")->isEnabled());
    QCOMPARE(prepared.drawsOnDisk(), size_t{121});
    QCOMPARE(historyModelOf(run.window)->rowCount(), 121);
  }

  void theLastChangeIsUndoneAfterAQuestionNamingItsDraws() {
    WindowFolder prepared;
    StartedWindow run(prepared.folder);
    QAction* undo = menuAction(run.window, "cxgg");
    QCOMPARE(undo->text(), QString::fromUtf8("撤销上次开奖数据更改"));
    // Nothing has been changed yet, so the command answers with a message. Undo is checked
    // straight after trigger() throughout, without a wait, so it has to be finished when the call
    // returns.
    undo->trigger();
    QCOMPARE(run.dialogs.messages.back(), std::string("没有可撤销的开奖数据更改。"));

    QGuiApplication::clipboard()->setText(QStringLiteral("2000121\t7\t8\t9\r\n"));
    menuAction(run.window, "ztsj")->trigger();
    QVERIFY(waitUntilIdle(run.window));
    QCOMPARE(prepared.drawsOnDisk(), size_t{121});

    // The question names the draw; unanswered, 否 keeps it.
    const size_t asked = run.dialogs.questions.size();
    undo->trigger();
    QCOMPARE(run.dialogs.questions.size(), asked + 1);
    QCOMPARE(run.dialogs.questions.back(),
             std::string("撤销上次开奖数据更改，将删除以下 1 期开奖数据：\n2000121 789\n撤销吗？"));
    QCOMPARE(prepared.drawsOnDisk(), size_t{121});

    run.dialogs.confirmAnswers = {true};
    undo->trigger();
    QCOMPARE(prepared.drawsOnDisk(), size_t{120});
    QCOMPARE(historyModelOf(run.window)->rowCount(), 120);
    // The count alone could hide the wrong draw being removed; the newest one must again be that
    // of the prepared history.
    QCOMPARE(historyModelOf(run.window)->history().latest(), prepared.history.latest());
    QCOMPARE(run.window.windowTitle(),
             QString::fromUtf8("3DTolvane V1.0.0.0--共有历史数据 120 期"));
    QCOMPARE(run.dialogs.messages.back(),
             std::string("已撤销上次开奖数据更改，删除了 1 期开奖数据。"));

    run.dialogs.confirmAnswers = {true};
    // Undo reaches back one change only. A yes is scripted, so the message and the unchanged count
    // do not depend on a declined question.
    undo->trigger();
    QCOMPARE(run.dialogs.messages.back(), std::string("没有可撤销的开奖数据更改。"));
    QCOMPARE(prepared.drawsOnDisk(), size_t{120});
  }

  void aYearThatMayEndEarlyIsAskedWithNoAsTheDefault() {
    WindowFolder prepared;
    // Each draw takes three digits, so 351 draws are 1053 characters. Five years of 351, 2020 with
    // 313 and 2025 with 340 make 2408 draws.
    std::string text = "[h]\r\n";
    for (int year = 2019; year <= 2024; ++year)
      text +=
          std::to_string(year) + "=" + std::string(3 * (year == 2020 ? 313 : 351), '1') + "\r\n";
    text += "2025=" + std::string(3 * 340, '2') + "\r\n";
    // Written before the window is built, so that the window starts on this history and not on the
    // prepared one.
    writeTextFileAtomically(prepared.folder.historyFile(), text);
    const size_t before = prepared.drawsOnDisk();
    StartedWindow run(prepared.folder);
    const auto file = prepared.temp.path() / "draws.csv";
    tolvane::testing::writeBytes(file, "期号,开奖号码\r\n2026001,001\r\n2026002,002\r\n");

    // Enter on the question keeps the history as it is.
    run.dialogs.fileAnswers = {file.string()};
    run.window.runCommand(Command::ImportDraws);
    QVERIFY(waitUntilIdle(run.window));
    QCOMPARE(run.dialogs.questions.size(), size_t{1});
    // The last stored draw is 2025340 and the other recent years run to 351, so importing 2026001
    // would leave 341 to 351, eleven draws, possibly missing.
    QVERIFY2(run.dialogs.questions[0].find("可能缺少2025341期至2025351期") != std::string::npos,
             run.dialogs.questions[0].c_str());
    QCOMPARE(prepared.drawsOnDisk(), before);

    run.dialogs.fileAnswers = {file.string()};
    run.dialogs.confirmAnswers = {true};
    run.window.runCommand(Command::ImportDraws);
    QVERIFY(waitUntilIdle(run.window));
    QCOMPARE(prepared.drawsOnDisk(), before + 2);
  }

  void anExportImportsBackUnchanged() {
    WindowFolder prepared;
    StartedWindow run(prepared.folder);
    // Given without an extension: the export has to add ".csv" itself, and the file is read back
    // under that name.
    const auto file = prepared.temp.path() / "out";
    run.dialogs.saveAnswers = {file.string()};
    menuAction(run.window, "dcsj")->trigger();
    const std::string written = tolvane::testing::readBytes(file.string() + ".csv");
    // rfind with position 0 tests only the start of the text: the UTF-8 byte order mark, the
    // heading, then the oldest draw.
    QVERIFY(written.rfind("\xEF\xBB\xBF期号,开奖号码\r\n2000001,", 0) == 0);
    QVERIFY(run.dialogs.messages.back().find("已导出 120 期开奖数据") == 0);

    run.dialogs.fileAnswers = {file.string() + ".csv"};
    run.window.runCommand(Command::ImportDraws);
    QVERIFY(waitUntilIdle(run.window));
    QVERIFY2(run.dialogs.messages.back().find("没有可导入的新开奖数据。\n新增 0 期，已有 120 期，"
                                              "冲突 0 期，无法识别 0 行。") == 0,
             run.dialogs.messages.back().c_str());
    // With all 120 draws already there nothing is left to confirm, so the import ends in a message
    // without a question.
    QVERIFY(run.dialogs.questions.empty());
    QCOMPARE(prepared.drawsOnDisk(), size_t{120});
  }
};

// Builds the QApplication that the widgets and the clipboard need. The .moc is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(DrawPasteWindowTest)
#include "draw_paste_window_test.moc"
