// The slip list Listtzd, its viewer tzh and the "投单操作" commands, as a
// user reaches them in the window.
#include <QAction>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolBar>

#include "app/command_table.h"
#include "app/reports/report_window.h"
#include "app/task_runner.h"
#include "slip_window_fixture.h"
#include "slips/slip_file_reader.h"

using namespace tolvane;
using tolvane::testing::contextMenuOf;
using tolvane::testing::SlipWindow;

// Needed for handing Command values to Qt's meta-type system; it must come before any use of them
// there.
Q_DECLARE_METATYPE(tolvane::Command)

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

// The text the viewer shows while no slip is open, used to see that it was emptied.
const QString kHint = QString::fromUtf8("点击上面一份投注单，在此查看该投注单中的投注号码");

// The colour the viewer shows at a character of its text.
QColor colourAt(QTextEdit* viewer, int position) {
  QTextCursor cursor(viewer->document());
  // charFormat() describes the character before the cursor, so the cursor is set one past the
  // character that is asked about.
  cursor.setPosition(position + 1);
  return cursor.charFormat().foreground().color();
}

// Clicks an entry's check box.
void clickCheckBox(QListView* view, int row) {
  const QRect rect = view->visualRect(view->model()->index(row, 0));
  // The indicator's width comes from the style, so the click lands in the box under different
  // styles. A click further right would hit the text and open the slip instead.
  const int indicator = view->style()->pixelMetric(QStyle::PM_IndicatorWidth);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(rect.left() + 3 + indicator / 2, rect.center().y()));
}

}  // namespace

class SlipListWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void clickingASlipShowsItWithItsColours() {
    const std::string name = "2026001期●跨度→2";
    // The first entry is given no file, which the second half of the test uses.
    SlipWindow run({}, {"2026001期●不在", name});
    run.writeSlip(name, {"013", "024", "035"});
    run.start();
    QSignalSpy viewed(run.window.get(), &MainWindow::slipViewed);
    run.player.cues.clear();

    run.clickSlip(1);
    QCOMPARE(run.window->slips().current(), std::optional<size_t>(1));
    auto* viewer = run.child<QTextEdit>("tzh");
    const QString text = q(readWholeFile(run.folder.slipFile(name)));
    // The file has CRLF line ends and toPlainText() gives plain newlines, so the file's text is
    // converted before comparing.
    QCOMPARE(viewer->toPlainText(),
             QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    const int numbers = static_cast<int>(viewer->toPlainText().indexOf(QStringLiteral("013")));
    // The numbers are red and the heading stays black.
    QCOMPARE(colourAt(viewer, numbers), QColor(0xFF, 0x00, 0x00));
    QCOMPARE(colourAt(viewer, 2), QColor(0x00, 0x00, 0x00));
    QCOMPARE(viewed.count(), 1);
    QCOMPARE(viewed.at(0).at(0).toString(), q(name));
    // The signal carries the text as it is in the file, CRLF included, and not the viewer's
    // converted copy.
    QCOMPARE(viewed.at(0).at(1).toString(), text);
    QCOMPARE(run.player.cues, std::vector<std::string>{"ok"});

    // A slip whose file has gone shows nothing; the right button opens the menu.
    run.clickSlip(0);
    QCOMPARE(viewed.count(), 1);
    // A click on an entry without a file leaves the former slip in the viewer and sends no signal.
    QVERIFY(viewer->toPlainText().contains(QStringLiteral("013")));
    run.clickSlip(1, Qt::RightButton);
    // The menu may open only after the event loop has turned, so its visibility is polled.
    QTRY_VERIFY(contextMenuOf(*run.window)->isVisible());
    contextMenuOf(*run.window)->hide();
    // The right button opens the menu without viewing the slip again.
    QCOMPARE(viewed.count(), 1);
  }

  void checksAndDeletingUncheckedSlips() {
    const std::vector<std::string> names = {"2026001期●甲", "2026001期●乙", "2026001期●丙"};
    SlipWindow run({}, names);
    for (const auto& name : names) run.writeSlip(name, {"123"});
    run.start();
    // Makes the last slip current and fills the viewer, so that the reset by the next command can
    // be seen.
    run.clickSlip(2);

    run.window->runCommand(Command::CheckAllSlips);
    QCOMPARE(run.shownSlips(), QStringList({"☑2026001期●甲", "☑2026001期●乙", "☑2026001期●丙"}));
    // Checking all moves the current entry to the first one, but does not open it: the viewer goes
    // back to its hint.
    QCOMPARE(run.window->slips().current(), std::optional<size_t>(0));
    QCOMPARE(run.child<QTextEdit>("tzh")->toPlainText(), kHint);

    // A click on a check box writes the core list.
    clickCheckBox(run.slipList(), 1);
    // All boxes were checked, so one click clears this one. After the inversion it is the only one
    // checked.
    QVERIFY(!run.window->slips().entry(1).checked);
    run.window->runCommand(Command::InvertSlipChecks);
    QCOMPARE(run.shownSlips(), QStringList({"2026001期●甲", "☑2026001期●乙", "2026001期●丙"}));

    run.player.cues.clear();
    // Removes the entries and deletes their files as well; the checked slip keeps both.
    run.window->runCommand(Command::RemoveUncheckedSlips);
    QCOMPARE(run.shownSlips(), QStringList({"☑2026001期●乙"}));
    QVERIFY(!std::filesystem::exists(run.folder.slipFile(names[0])));
    QVERIFY(std::filesystem::exists(run.folder.slipFile(names[1])));
    QVERIFY(!std::filesystem::exists(run.folder.slipFile(names[2])));
    QCOMPARE(run.player.cues, std::vector<std::string>{"2"});

    // The list of names outlives the window.
    run.window->close();
    // The snapshot is written on closing, so the file is read after close() and has the one name
    // left.
    QCOMPARE(readSnapshotFile(run.folder.snapshotFile()).slipNames,
             std::vector<std::string>{names[1]});
  }

  // "scripted" tells whether an answer is prepared. Without one the dialog falls back to its
  // default, which must be 否 and keep both slips.
  void clearingWithNothingCheckedAsksFirst_data() {
    QTest::addColumn<bool>("scripted");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("left");
    QTest::newRow("Enter or Esc: the default 否") << false << false << 2;
    QTest::newRow("否") << true << false << 2;
    QTest::newRow("是") << true << true << 0;
  }

  void clearingWithNothingCheckedAsksFirst() {
    QFETCH(bool, scripted);
    QFETCH(bool, answer);
    QFETCH(int, left);
    const std::vector<std::string> names = {"2026001期●甲", "2026001期●乙"};
    SlipWindow run({}, names);
    for (const auto& name : names) run.writeSlip(name, {"123"});
    run.start();
    // Left untouched in the default case; preparing false there would not test the default.
    if (scripted) run.dialogs.confirmAnswers = {answer};
    // The tool-bar button "清除" of the slips (place 16).
    run.child<QToolBar>("Toolbar1")->actions().at(15)->trigger();
    QCOMPARE(run.dialogs.questions,
             std::vector<std::string>{"没有勾选投注单，要删除全部 2 张投注单吗？"});
    QCOMPARE(run.shownSlips().size(), left);
    for (const auto& name : names) {
      // List and disk must agree: the files go exactly when the entries go.
      QCOMPARE(std::filesystem::exists(run.folder.slipFile(name)), left > 0);
    }
    // With a slip checked the others go without a question.
    if (left == 0) return;
    run.dialogs.questions.clear();
    run.window->runCommand(Command::CheckAllSlips);
    // All are checked and then the first is cleared, so 甲 is the one to be removed and 乙 stays.
    clickCheckBox(run.slipList(), 0);
    run.window->runCommand(Command::RemoveUncheckedSlips);
    QVERIFY(run.dialogs.questions.empty());
    QCOMPARE(run.shownSlips(), QStringList({"☑2026001期●乙"}));
  }

  void optimisingWithARangeAnswered() {
    const std::vector<std::string> names = {"2026001期●甲", "2026001期●乙", "2026001期●丙"};
    SlipWindow run({}, names);
    // Across the three slips 001, 004 and 005 occur once, 002 twice and 003 three times. The range
    // 2-3 therefore keeps 002 and 003.
    run.writeSlip(names[0], {"001", "002", "003"});
    run.writeSlip(names[1], {"002", "003", "004"});
    run.writeSlip(names[2], {"003", "005"});
    run.start();
    run.window->runCommand(Command::CheckAllSlips);
    // The answer is prepared before the command, which asks for the range before it starts its
    // job.
    run.dialogs.inputAnswers = {"2-3"};
    auto* progress = run.child<QProgressBar>("jdt");
    std::vector<int> stages;
    QObject::connect(progress, &QProgressBar::valueChanged,
                     [&](int value) { stages.push_back(value); });
    // A job of the task runner, during which the list keeps its entries.
    QSignalSpy jobs(&run.window->taskRunner(), &TaskRunner::runningChanged);
    // Starts as true, so the test also fails if the job never reports that it runs.
    bool listChangeableMeanwhile = true;
    // The commands are asked inside the signal, at the start of the job, when the list has to be
    // locked.
    QObject::connect(&run.window->taskRunner(), &TaskRunner::runningChanged, [&](bool running) {
      if (running)
        listChangeableMeanwhile = run.window->commandEnabled(Command::RemoveUncheckedSlips) ||
                                  run.window->commandEnabled(Command::CheckAllSlips);
    });
    // The tool-bar button "优选" (place 17).
    run.child<QToolBar>("Toolbar1")->actions().at(16)->trigger();
    QVERIFY(run.window->taskRunner().running());
    QVERIFY(tolvane::testing::waitUntilIdle(*run.window));
    // One signal for the start and one for the end, so the command ran a single job.
    QCOMPARE(jobs.count(), 2);
    QVERIFY(!listChangeableMeanwhile);
    QVERIFY(run.window->commandEnabled(Command::CheckAllSlips));

    QCOMPARE(run.dialogs.inputTitles, std::vector<std::string>{"请输入容错范围"});
    // The default offered with three slips checked.
    QCOMPARE(run.dialogs.inputDefaults, std::vector<std::string>{"3-3"});
    const std::string made = run.newIssue() + "期●优选单-1";
    QCOMPARE(run.shownSlips().last(), q(made));
    // The new slip goes to the end of the list, index 3 after the three sources, and becomes
    // current.
    QCOMPARE(run.slipList()->currentIndex().row(), 3);
    QCOMPARE(slipNumbers(readWholeFile(run.folder.slipFile(made))),
             (std::vector<std::string>{"002", "003"}));
    // The worker's stages, as many as the bar's pace shows, up to the last.
    QCOMPARE(progress->maximum(), 3);
    // Steps may be skipped, but the bar must not go back.
    QVERIFY(std::is_sorted(stages.begin(), stages.end()));
    QCOMPARE(stages.back(), 3);
    QCOMPARE(run.player.cues.back(), std::string("ok"));

    // Nothing in the range: the message, no new slip.
    run.dialogs.inputAnswers = {"4-9"};
    // No number is in more than three slips, so 4-9 matches nothing.
    run.window->runCommand(Command::OptimiseSlips);
    QVERIFY(tolvane::testing::waitUntilIdle(*run.window));
    QCOMPARE(run.dialogs.messages.back(),
             std::string("对不起，没有号码符合您的 4-9 容错要求，请重新指定！"));
    // Still the three sources and the one slip made before.
    QCOMPARE(run.slipList()->model()->rowCount(), 4);
  }

  // Places count from 1, as the comments on the tool bar do.
  void conversions_data() {
    QTest::addColumn<int>("toolBarPlace");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("made");
    QTest::addColumn<QStringList>("numbers");
    // 123 and 321 have the same digits, so they become the single group number 123.
    QTest::newRow("组选 (直选->组选)") << 18 << "2026001期●跨度→2"
                                       << "2026001期◎跨度→2" << QStringList({"123"});
    // A pair has three orders: 112 gives 112, 121 and 211.
    QTest::newRow("直选 (组选->直选)") << 19 << "2026001期◎对子→11"
                                       << "2026001期●对子→11" << QStringList({"112", "121", "211"});
  }
  void conversions() {
    QFETCH(int, toolBarPlace);
    QFETCH(QString, source);
    QFETCH(QString, made);
    QFETCH(QStringList, numbers);
    // The same two slips serve both cases and both are checked, so each command has to pick out
    // the kind it can convert.
    SlipWindow run({}, {"2026001期●跨度→2", "2026001期◎对子→11"});
    run.writeSlip("2026001期●跨度→2", {"123", "321"});
    run.writeSlip("2026001期◎对子→11", {"112"});
    run.start();
    run.window->runCommand(Command::CheckAllSlips);
    run.child<QToolBar>("Toolbar1")->actions().at(toolBarPlace - 1)->trigger();
    // Two slips and one made from them: the slip of the other kind is skipped without a new entry.
    QCOMPARE(run.shownSlips().size(), 3);
    QCOMPARE(run.shownSlips().last(), made);
    QStringList written;
    for (const auto& number : slipNumbers(readWholeFile(run.folder.slipFile(made.toStdString())))) {
      written << q(number);
    }
    QCOMPARE(written, numbers);
    // Checks and the current entry stay.
    QCOMPARE(run.window->slips().checkedCount(), size_t{2});
    // Entry 0 became current when all were checked; a conversion does not move on to its new slip,
    // unlike the optimising above.
    QCOMPARE(run.window->slips().current(), std::optional<size_t>(0));
    QCOMPARE(run.player.cues.back(), std::string("ok"));
  }

  // Converting a pattern slip to group and back lands on the pattern slip's
  // own name: the window asks, and 否 (the default) keeps the pattern slip.
  void convertingBackAsksBeforeReplacingThePatternSlip() {
    const std::string pattern = "2026001期●跨度→2";
    const std::string group = "2026001期◎跨度→2";
    SlipWindow run({}, {pattern});
    run.writeSlip(pattern, {"123", "321"});
    // Kept as the file's bytes, to tell a kept slip from a replaced one later.
    const std::string original = readWholeFile(run.folder.slipFile(pattern));
    run.start();
    run.window->runCommand(Command::CheckAllSlips);
    run.child<QToolBar>("Toolbar1")->actions().at(17)->trigger();  // 组选
    // The converted slip is added unchecked, so a second conversion has the same source.
    QCOMPARE(run.shownSlips(), QStringList({"☑" + q(pattern), q(group)}));
    // Converting again remakes the same group slip: nothing to ask.
    run.child<QToolBar>("Toolbar1")->actions().at(17)->trigger();
    QVERIFY(run.dialogs.questions.empty());

    run.window->runCommand(Command::InvertSlipChecks);  // only the group slip
    run.player.cues.clear();
    run.child<QToolBar>("Toolbar1")->actions().at(18)->trigger();  // 直选, answered 否
    // No answer is prepared, so the question gets its default and the slip is kept.
    QCOMPARE(run.dialogs.questions,
             std::vector<std::string>{"投注单“2026001期●跨度→2”已存在，要替换吗？"});
    QCOMPARE(readWholeFile(run.folder.slipFile(pattern)), original);
    QCOMPARE(run.shownSlips().size(), 2);
    // Declining is not an error: the cue is the same as after a conversion.
    QCOMPARE(run.player.cues.back(), std::string("ok"));

    run.dialogs.confirmAnswers = {true};
    run.child<QToolBar>("Toolbar1")->actions().at(18)->trigger();  // 是
    // Questions add up over the test: the one declined and the one accepted.
    QCOMPARE(run.dialogs.questions.size(), size_t{2});
    const std::string replaced = readWholeFile(run.folder.slipFile(pattern));
    // The slip held 123 and 321. Converted back from the group number 123 it has all six orders,
    // so the content must differ.
    QVERIFY(replaced != original);
    QVERIFY(replaced.starts_with("==============================\r\n"));
    // Replacing reuses the entry that has this name, so there is no second one.
    QCOMPARE(run.shownSlips().size(), 2);
  }

  void prizeCheckShowsTheReportAndTheResultsPage_data() {
    QTest::addColumn<bool>("siteSet");
    QTest::newRow("no results site: no box, no page") << false;
    QTest::newRow("results site set: its page opens") << true;
  }
  void prizeCheckShowsTheReportAndTheResultsPage() {
    QFETCH(bool, siteSet);
    // Slips for the latest draw, as after the draw was added.
    const DrawHistory history = testing::generateHistory(11, 60);
    // A reference into history, which has to live as long as draw is used.
    const DrawRecord& draw = history.latest();
    // The names carry the issue, which ties a slip to its draw. The pattern in the name need not
    // fit the number inside, as the check goes by the numbers in the file.
    const std::string winner = draw.issue + "期●跨度→2";
    const std::string loser = draw.issue + "期●豹子→777";
    const std::string waiting = "2099001期●豹子→777";
    SlipWindow run({}, {loser, winner, waiting});
    run.writeSlip(winner, {draw.straight});
    // The loser must miss whatever the generator gives: it holds 777, or 778 if 777 was drawn.
    run.writeSlip(loser, {draw.straight == "777" ? "778" : "777"});
    // Its issue lies far beyond the history, so it is neither a hit nor a miss but still waiting
    // for its draw.
    run.writeSlip(waiting, {"777"});
    if (siteSet) run.setting("kjwz", "https://kj.example.com/");
    run.start();
    // Makes the last entry current, so that the move to entry 0 by the prize check can be seen.
    run.clickSlip(2);
    run.player.cues.clear();
    // The tool-bar button "兑奖" (place 20).
    run.child<QToolBar>("Toolbar1")->actions().at(19)->trigger();

    // The check boxes now tell the result: the winner is checked, the loser and the waiting slip
    // are not.
    QCOMPARE(run.shownSlips(), QStringList({q(loser), "☑" + q(winner), q(waiting)}));
    QCOMPARE(run.window->slips().current(), std::optional<size_t>(0));
    // The report is always shown in the program's own window; the desktop
    // gets the file only when asked to.
    QVERIFY(run.desktop.documents.empty());
    // The cast gives null for a window of another type, so the next check covers that as well as
    // no window.
    auto* report = qobject_cast<ReportWindow*>(run.window->reports().lastReportWindow());
    QVERIFY(report != nullptr);
    QVERIFY(report->isVisible());
    const QString text = report->plainText();
    QVERIFY(text.contains(QString::fromUtf8("命中直选：1个")));
    QVERIFY(text.contains(q("★直选投单：" + winner)));
    QVERIFY(text.contains(q("开奖号码：" + draw.straight + "，中奖直选：" + draw.straight)));
    QVERIFY(text.contains(QString::fromUtf8("2099001期还没有开奖")));
    QCOMPARE(run.player.cues, std::vector<std::string>{"haha"});
    QVERIFY(run.dialogs.prompts.empty());
    QVERIFY(run.dialogs.messages.empty());
    if (siteSet) {
      // The stored address ends with a slash and the path is joined to it with a single one.
      QCOMPARE(run.desktop.urls, std::vector<std::string>{"https://kj.example.com/kaijiang/3d/"});
    } else {
      QVERIFY(run.desktop.urls.empty());
      // Without a site the check neither asks for one nor stores anything.
      QVERIFY(run.setting("kjwz").empty());
    }

    // "用其他程序打开" hands the RTF file to the desktop; without a program
    // for it the user is told where the file is.
    auto* elsewhere = report->findChild<QPushButton*>(QStringLiteral("reportOpenElsewhere"));
    QVERIFY(elsewhere != nullptr);
    QCOMPARE(elsewhere->text(), QString::fromUtf8("用其他程序打开"));
    // The table's flag is used a second time, for whether the desktop has a program for the file,
    // so the two rows cover both outcomes.
    run.desktop.documentViewerExists = siteSet;
    QTest::mouseClick(elsewhere, Qt::LeftButton);
    QCOMPARE(run.desktop.documents, std::vector<std::filesystem::path>{run.folder.reportRtfFile()});
    // The file is handed over in both cases; the one message comes when nothing can open it.
    QCOMPARE(run.dialogs.messages.size(), size_t{siteSet ? 0u : 1u});
    QVERIFY(report->isVisible());
  }

  // The report's figures stand in columns only in a fixed-width face.
  void theReportWindowUsesAFixedWidthFont() {
    const std::string slip = "2099001期●豹子→777";
    SlipWindow run({}, {slip});
    run.writeSlip(slip, {"777"});
    run.start();
    run.window->runCommand(Command::PrizeCheck);
    auto* report = qobject_cast<ReportWindow*>(run.window->reports().lastReportWindow());
    QVERIFY(report != nullptr);
    auto* body = report->findChild<QTextEdit*>(QStringLiteral("reportText"));
    QTextCursor cursor(body->document());
    // Any character of the report would do; position 3 gives the format of the one before it.
    cursor.setPosition(3);
    // Taken from the text's own format, since the document's characters can have another font than
    // the widget.
    const QFontMetricsF metrics(cursor.charFormat().font());
    // "1" and "W" differ clearly in a proportional face, so equal advances show a fixed width.
    QCOMPARE(metrics.horizontalAdvance(QStringLiteral("1")),
             metrics.horizontalAdvance(QStringLiteral("W")));
    // A Chinese character must take exactly two columns, otherwise lines that mix both scripts
    // would not line up.
    QCOMPARE(metrics.horizontalAdvance(QString::fromUtf8("中")),
             2 * metrics.horizontalAdvance(QStringLiteral("1")));
  }

  void prizeCheckWithoutAHitOrWithoutSlips() {
    // The only slip waits for a later draw, so there is a report to show but no hit.
    SlipWindow run({}, {"2099001期●豹子→777"});
    run.writeSlip("2099001期●豹子→777", {"777"});
    run.start();
    run.player.cues.clear();
    run.window->runCommand(Command::PrizeCheck);
    QVERIFY(run.desktop.documents.empty());
    QVERIFY(run.window->reports().lastReportWindow() != nullptr);
    // No hit means no sound, and the results page is not opened either.
    QVERIFY(run.player.cues.empty());
    QVERIFY(run.desktop.urls.empty());
    QVERIFY(run.dialogs.prompts.empty());

    // Checking all and inverting leaves nothing checked, whatever the prize check did to the boxes
    // before.
    run.window->runCommand(Command::CheckAllSlips);
    run.window->runCommand(Command::InvertSlipChecks);
    run.dialogs.confirmAnswers = {true};  // 是: delete every slip
    // With nothing checked this asks first, so the prepared 是 is needed to empty the list.
    run.window->runCommand(Command::RemoveUncheckedSlips);
    run.window->runCommand(Command::PrizeCheck);
    QCOMPARE(run.dialogs.messages, std::vector<std::string>{"你至少要生成一份投注单！"});
    // With no slips at all the prize check stops at the message and the error cue.
    QCOMPARE(run.player.cues.back(), std::string("error"));
  }

  void theSlipCommandsAreEnabledEverywhere() {
    // Empty grid and empty list: the commands stay enabled even then and answer with a message
    // where they have nothing to work on.
    SlipWindow run({});
    run.start();
    for (Command command :
         {Command::VerifyCombinations, Command::SelectAllPatterns, Command::InvertPatternSelection,
          Command::QuickSelect, Command::ClearUnselectedPatterns, Command::SaveSelectionAsSlips,
          Command::CheckAllSlips, Command::InvertSlipChecks, Command::RemoveUncheckedSlips,
          Command::OptimiseSlips, Command::StraightToGroup, Command::GroupToStraight,
          Command::PrizeCheck}) {
      QVERIFY(run.window->commandEnabled(command));
    }
    // The submenu is found by its object name, so renaming it breaks this lookup.
    QMenu* slipOperations = contextMenuOf(*run.window)->findChild<QMenu*>(QStringLiteral("tdczxm"));
    QVERIFY(slipOperations->actions().at(0)->isEnabled());
  }
};

QTEST_MAIN(SlipListWindowTest)
#include "slip_list_window_test.moc"
