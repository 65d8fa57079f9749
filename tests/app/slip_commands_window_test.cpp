// The selection commands of the statistics grid, slip saving and
// verification, as a user reaches them in the window.
#include <QAction>
#include <QProgressBar>
#include <QTest>
#include <QToolBar>

#include "app/command_table.h"
#include "app/task_runner.h"
#include "slip_window_fixture.h"
#include "slips/slip_file_reader.h"

using namespace tolvane;
using tolvane::testing::SlipWindow;
using tolvane::testing::statsRow;

// Lets QTest carry a Command through the data table; it has to stand before the first
// addColumn<Command> or QFETCH.
Q_DECLARE_METATYPE(tolvane::Command)

namespace {

// Builds one grid row for each character, marked where it is 'x'. "-xx-" gives ●跨度 unmarked, ●豹子
// and ◎对子 marked, ●和值 unmarked. The patterns repeat from the fifth row on.
std::vector<StatsRowCells> rowsMarked(const std::string& marks) {
  std::vector<StatsRowCells> rows;
  const std::vector<std::pair<std::string, std::string>> patterns = {
      {"●跨度", "2"}, {"●豹子", "777"}, {"◎对子", "77"}, {"●和值", "10"}};
  for (size_t i = 0; i < marks.size(); ++i) {
    rows.push_back(statsRow(patterns[i % patterns.size()].first,
                            patterns[i % patterns.size()].second, "1", marks[i] == 'x' ? "√" : ""));
  }
  return rows;
}

// Turns core strings into QString, so that QCOMPARE gets the same type on both sides and can print
// them.
QString q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

class SlipCommandsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // The marks before use 'x', those after use the grid's own "√". An empty panel3 means that the
  // panel is not looked at, but an empty cue means that no sound may be played.
  void selectionCommandsChangeTheMarks_data() {
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("panel3");
    QTest::addColumn<QString>("cue");
    QTest::newRow("全选") << Command::SelectAllPatterns << "-x-"
                          << "√√√"
                          << ""
                          << "";
    QTest::newRow("反选") << Command::InvertPatternSelection << "-x-"
                          << "√-√"
                          << ""
                          << "";
    // Four rows with the middle two marked leave two rows, which the panel counts.
    QTest::newRow("清除未选") << Command::ClearUnselectedPatterns << "-xx-"
                              << "√√"
                              << "▲当前显示项目：★全部形态 共2条"
                              << "2";
    // With nothing marked every pattern goes, yet the grid keeps one blank row. Hence "-" for the
    // marks while the panel says 0.
    QTest::newRow("清除未选, nothing marked") << Command::ClearUnselectedPatterns << "---"
                                              << "-"
                                              << "▲当前显示项目：★全部形态 共0条"
                                              << "2";
  }
  void selectionCommandsChangeTheMarks() {
    QFETCH(Command, command);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, panel3);
    QFETCH(QString, cue);
    SlipWindow run(rowsMarked(before.toStdString()));
    run.start();
    // Drops the sounds of the start, so that a cue found later belongs to the command.
    run.player.cues.clear();
    QVERIFY(run.window->commandEnabled(command));
    run.window->runCommand(command);
    QCOMPARE(q(run.marks()), after);
    // Each mark is one QChar, so the length of the text is also the number of rows expected.
    QCOMPARE(run.grid()->model()->rowCount(), after.size());
    // The grid shows the core rows.
    QCOMPARE(run.grid()->model()->index(0, 0).data().toString(),
             q(run.window->statsGrid().row(0).cells[0]));
    if (!panel3.isEmpty()) QCOMPARE(run.window->panelText(3), panel3);
    // Tells the blank row that is left from a pattern that was merely not marked.
    if (after == "-") QVERIFY(run.window->statsGrid().row(0).cells[1].empty());
    QCOMPARE(run.player.cues.empty() ? QString() : q(run.player.cues.back()), cue);
  }

  void quickSelectAsksAgainAfterARankOutOfRange() {
    SlipWindow run(rowsMarked("x---"));
    run.start();
    // Answers are used up in order: 9 lies beyond the four rows and is refused, then 2 is taken.
    run.dialogs.inputAnswers = {"9", "2"};
    run.window->runCommand(Command::QuickSelect);
    QCOMPARE(run.dialogs.prompts, std::vector<std::string>(2, "你想快速选定当前排名多少的组合？"));
    QCOMPARE(run.dialogs.inputTitles, std::vector<std::string>(2, "请输入名次"));
    // Both boxes offer 18, so the refused 9 does not become the default of the second one.
    QCOMPARE(run.dialogs.inputDefaults, std::vector<std::string>(2, "18"));
    QCOMPARE(run.dialogs.messages, std::vector<std::string>{"对不起，指定9错误，请重新输入！"});
    // The first row was marked already; the answer 2 adds the mark of the second.
    QCOMPARE(run.marks(), std::string("√√--"));
    // The rank is written to the settings file after it was accepted, so a refused one leaves no
    // trace there.
    QCOMPARE(readIniValue(kSettingsSection, "kx", run.folder.settingsFile()), std::string("2"));
    QCOMPARE(run.player.cues.back(), std::string("ok"));
    QCOMPARE(run.player.cues[run.player.cues.size() - 2], std::string("error"));

    // The stored rank is the next default; a cancelled box changes nothing.
    run.dialogs.inputAnswers = {std::nullopt};
    run.window->runCommand(Command::QuickSelect);
    QCOMPARE(run.dialogs.inputDefaults.back(), std::string("2"));
    QCOMPARE(run.marks(), std::string("√√--"));
  }

  void savingMarkedRowsWritesSlipsAndListsThem() {
    // Rows one and three are marked and row two is not, so ●豹子 must not turn up among the slips.
    std::vector<StatsRowCells> rows = {statsRow("●跨度", "2", "96", "√"),
                                       statsRow("●豹子", "777", "1"),
                                       statsRow("◎对子", "77", "9", "√")};
    SlipWindow run(rows, {"2000001期●旧单"});
    // The ball panel is shown with position 1 reduced to the digits 1 and 3.
    std::string lit(30, '1');
    // Ten characters for each position: the first ten become 0101000000 and the other twenty stay
    // 1, which leaves positions 2 and 3 with all digits.
    for (size_t ball = 0; ball < 10; ++ball) lit[ball] = ball == 1 || ball == 3 ? '1' : '0';
    // Both settings have to be in the file before start().
    writeIniValue(kSettingsSection, "hqxz", lit, run.folder.settingsFile());
    writeIniValue(kSettingsSection, "c1", "1", run.folder.settingsFile());
    run.start();
    run.player.cues.clear();

    // A job of the task runner, during which neither the grid nor the list
    // can be changed by a command.
    auto* progress = run.child<QProgressBar>("jdt");
    std::vector<Command> enabledWhileRunning;
    // Runs inside the signal, at the moment the job begins. Asking after trigger() had returned
    // would say nothing about the state at that first moment.
    QObject::connect(&run.window->taskRunner(), &TaskRunner::runningChanged, [&](bool running) {
      if (!running) return;
      for (Command command : {Command::SelectAllPatterns, Command::ClearUnselectedPatterns,
                              Command::CheckAllSlips, Command::RemoveUncheckedSlips}) {
        // Commands are collected instead of checked here, since a QVERIFY in a lambda returns from
        // the lambda and not from the test.
        if (run.window->commandEnabled(command)) enabledWhileRunning.push_back(command);
      }
    });
    // The tool-bar button "投单" (place 12).
    run.child<QToolBar>("Toolbar1")->actions().at(11)->trigger();
    // The job must have begun by the time trigger() returns, otherwise the wait below could end at
    // once with nothing saved.
    QVERIFY(run.window->taskRunner().running());
    QVERIFY(tolvane::testing::waitUntilIdle(*run.window));

    const std::string issue = run.newIssue();
    // The old entry stays first, then comes the slip of the ball panel, then the marked rows in
    // grid order.
    const QStringList expected = {"2000001期●旧单",
                                  q(issue + "期●定位复式13-0123456789-0123456789"),
                                  q(issue + "期●跨度→2"), q(issue + "期◎对子→77")};
    QCOMPARE(run.shownSlips(), expected);
    QCOMPARE(run.slipList()->currentIndex().row(), 3);
    QCOMPARE(run.window->slips().current(), std::optional<size_t>(3));
    // Starts at 1 because the old entry was only put in the list and has no file.
    for (int i = 1; i < expected.size(); ++i) {
      QVERIFY(std::filesystem::exists(run.folder.slipFile(expected[i].toStdString())));
    }
    // Two digits at position 1 and ten at each of the others: 2 × 10 × 10 = 200 numbers.
    QCOMPARE(slipNumbers(
                 readWholeFile(run.folder.slipFile(issue + "期●定位复式13-0123456789-0123456789")))
                 .size(),
             size_t{200});
    QVERIFY(enabledWhileRunning.empty());
    QVERIFY(run.window->commandEnabled(Command::CheckAllSlips));
    QCOMPARE(progress->value(), progress->maximum());
    QVERIFY(run.window->panelText(1).startsWith(QString::fromUtf8("■随机组号用时：")));
    QVERIFY(run.dialogs.messages.empty());
    QCOMPARE(run.player.cues, std::vector<std::string>{"success"});

    // Saving again lists nothing twice; the first slip saved becomes current.
    run.window->runCommand(Command::SaveSelectionAsSlips);
    // The second save makes the same names again, so the list must still have four entries.
    QVERIFY(tolvane::testing::waitUntilIdle(*run.window));
    QCOMPARE(run.shownSlips(), expected);
  }

  void savingTellsWhyMarkedRowsGaveNoSlip_data() {
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing marked") << ""
                                    << "你至少要勾选一个组合项目！";
    // The number is above the limit of 1000 and also too large for a 32-bit integer, so it must
    // end in the message and not in a wrapped count.
    QTest::newRow("a count beyond any pattern") << "123456789012"
                                                << "勾选的组合项目都未能生成投注单：\r\n“●跨度→2”的"
                                                   "所需注数“123456789012”不是0到1000之间的注数，"
                                                   "未生成投注单。";
  }
  void savingTellsWhyMarkedRowsGaveNoSlip() {
    QFETCH(QString, count);
    QFETCH(QString, message);
    // The count also decides the mark: an empty one stands for the case with nothing marked.
    SlipWindow run({statsRow("●跨度", "2", count.toStdString(), count.isEmpty() ? "" : "√")});
    run.start();
    run.window->runCommand(Command::SaveSelectionAsSlips);
    QVERIFY(tolvane::testing::waitUntilIdle(*run.window));
    QCOMPARE(q(run.dialogs.messages.at(0)), message);
    QCOMPARE(run.slipList()->model()->rowCount(), 0);
  }

  void verificationColoursTheHitRows() {
    // The fixture's history: the same generator and seed.
    const std::string latest = testing::generateHistory(11, 60).latest().straight;
    // The characters are compared directly, as digits are in order. For a draw of 274 the span is
    // 7 - 2 = 5.
    const auto [low, high] = std::minmax_element(latest.begin(), latest.end());
    const int span = *high - *low;
    // Rows one and three name the true span and row two the next one. The modulo keeps that wrong
    // value a single digit: 9 becomes 0. Row three is unmarked, to show that verification looks at
    // rows whether marked or not.
    SlipWindow withRows({statsRow("●跨度", std::to_string(span), "1", "√"),
                         statsRow("●跨度", std::to_string((span + 1) % 10), "1"),
                         statsRow("●跨度", std::to_string(span), "1")});
    withRows.start();
    // The tool-bar button "验证" (place 6).
    withRows.child<QToolBar>("Toolbar1")->actions().at(5)->trigger();
    // Read straight after the trigger, without a wait: verification has finished when the command
    // returns.
    QAbstractItemModel* model = withRows.grid()->model();
    const std::vector<QColor> expected = {Qt::yellow, Qt::white, Qt::yellow};
    for (int row = 0; row < 3; ++row) {
      QCOMPARE(model->index(row, 0).data(Qt::BackgroundRole).value<QBrush>().color(),
               expected[static_cast<size_t>(row)]);
    }
    // The selection mark stays.
    QCOMPARE(withRows.marks(), std::string("√--"));
    QCOMPARE(withRows.player.cues.back(), std::string("3"));
    // Three rows were looked at and two hit, the unmarked one included in both figures.
    QCOMPARE(withRows.dialogs.messages,
             std::vector<std::string>{"第" + withRows.history.latest().issue + "期开奖号码：" +
                                      latest + "\r\n当前共有3个组合，命中2个！"});
  }
};

QTEST_MAIN(SlipCommandsWindowTest)
#include "slip_commands_window_test.moc"
