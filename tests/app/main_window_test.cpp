// The main window's start, shutdown and settings: what a start shows, what
// a shutdown keeps for the next start, the user name prompt.
#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

#include "app/command_table.h"
#include "app/main_window.h"
#include "files/ini_store.h"
#include "files/program_settings.h"
#include "files/text_file.h"
#include "main_window_fixture.h"
#include "slips/snapshot_file.h"
#include "support/file_replacements.h"
#include "support/temp_folder.h"

using namespace tolvane;
using tolvane::testing::ini;
using tolvane::testing::PreparedFolder;
using tolvane::testing::RunningWindow;

// Starts windows on prepared or empty folders, ends them, and checks what they show and which
// files they leave. Many tests build a second window on the same folder, or read the files back,
// to prove that a value made the round trip. Settings and answers must be in place before start,
// because the window reads its settings once and then works from memory. Dialogs and sound cues
// are recorded by run.dialogs and run.player, so a test can also prove that nothing was asked or
// played.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void startShowsThePreparedFolder() {
    PreparedFolder prepared;
    // xm holds the selected row of the item list and t3 the text of Text3. Both are written before
    // the window exists, so that the start finds them.
    writeIniValue(kSettingsSection, "xm", "2", prepared.folder.settingsFile());
    writeIniValue(kSettingsSection, "t3", "5", prepared.folder.settingsFile());
    RunningWindow run(prepared.folder);
    QVERIFY(run.startAndShow());

    // The prepared folder already holds a user name, so the start must not ask for one.
    QVERIFY(run.dialogs.prompts.empty());
    QCOMPARE(run.window.userName(), std::string("李四"));
    QCOMPARE(run.window.windowTitle(),
             QString::fromUtf8("3DTolvane V1.0.0.0--共有历史数据 120 期"));

    auto* history = run.child<QTableView>("CPhistory");
    QCOMPARE(history->model()->rowCount(), 120);
    QCOMPARE(history->model()->columnCount(), 43);
    QCOMPARE(history->model()->headerData(0, Qt::Horizontal).toString(),
             QString::fromUtf8("期 号"));
    // Draws are listed oldest first: with 120 of them the latest is in row 119.
    QCOMPARE(history->model()->index(119, 0).data().toString(),
             QString::fromStdString(prepared.history.latest().issue));
    QCOMPARE(history->model()->index(119, 2).data().toString(),
             QString::fromStdString(prepared.history.latest().group));
    const TwipScale scale = run.window.twipScale();
    // The column widths are set in twips. Converting the expected values with the window's own
    // scale keeps the checks independent of the screen resolution.
    QCOMPARE(history->columnWidth(0), scale.toPixels(900));
    QCOMPARE(history->columnWidth(1), scale.toPixels(550));
    QCOMPARE(history->columnWidth(42), scale.toPixels(300));

    auto* stats = run.child<QTableView>("CPtjsj");
    QCOMPARE(stats->model()->rowCount(), 3);
    QCOMPARE(stats->model()->index(1, 2).data().toString(), QString::fromUtf8("奇奇奇"));
    // The order key is text padded to five digits, so that sorting it as text keeps the numeric
    // order. Its column is hidden from the user, as checked below.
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
    // Three prepared rows plus the ★全部形态 entry in front.
    QCOMPARE(items->model()->rowCount(), 4);
    QCOMPARE(items->model()->index(0, 0).data().toString(), QString::fromUtf8("★全部形态"));
    QCOMPARE(items->model()->index(3, 0).data().toString(), QString::fromUtf8("●大小分布"));
    // The stored 2 counts from zero, so it marks the third entry.
    QCOMPARE(items->currentIndex().row(), 2);

    QAbstractItemModel* slips = run.child<QListView>("Listtzd")->model();
    QCOMPARE(slips->rowCount(), 2);
    // The slip is for issue 2000121, the one after the latest draw 2000120.
    QCOMPARE(slips->index(1, 0).data().toString(), QString::fromUtf8("2000121期●奇偶分布奇奇奇"));
    QCOMPARE(slips->index(1, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
    QCOMPARE(run.child<QTextEdit>("tzh")->toPlainText(),
             QString::fromUtf8("点击上面一份投注单，在此查看该投注单中的投注号码"));

    QCOMPARE(run.window.panelText(2), QString::fromUtf8("★统计截止期号：2000120"));
    // The list marks entry 2, yet the panel still names ★全部形态: a start restores the selection
    // without running that entry, and the grid keeps the view of the snapshot.
    QCOMPARE(run.window.panelText(3), QString::fromUtf8("▲当前显示项目：★全部形态 共3条"));
    // Stops before the seconds, which depend on the machine.
    QVERIFY(run.window.panelText(1).startsWith(QString::fromUtf8("■启动用时：0 小时 0 分 ")));
    QCOMPARE(run.window.panelText(4), QString::fromUtf8("彩市有风险，请谨慎加入！！！"));
    QCOMPARE(run.child<QLineEdit>("Text3")->text(), QStringLiteral("5"));
    QCOMPARE(run.child<QProgressBar>("jdt")->value(), 100);
    QVERIFY(run.window.isMaximized());
    QVERIFY(!run.player.cues.empty());
    // Just the first cue is fixed, as the layout may add its own after it.
    QCOMPARE(run.player.cues.front(), std::string("ok"));
    // First start of the regroupings.
    QCOMPARE(ini(prepared.folder, "随10").size(), size_t{32});
  }

  void restartFindsTheSameView() {
    PreparedFolder prepared;
    QPoint parameterPanelPlace;
    {
      // The inner block destroys the first window before the second one opens the same folder.
      RunningWindow run(prepared.folder);
      QVERIFY(run.startAndShow());
      auto* items = run.child<QListView>("Listxm");
      // Moves the selection without a click, so the grid stays as it was. The snapshot comparison
      // after the close depends on that.
      items->setCurrentIndex(items->model()->index(3, 0));
      run.child<QLineEdit>("Text3")->setText(QStringLiteral("7"));
      run.child<QCheckBox>("Check4")->setChecked(true);
      run.child<QWidget>("Frame1")->move(40, 50);
      // Read back as the expected value: the place is stored in twips, and the restart has to
      // convert it to the very same pixel.
      parameterPanelPlace = run.child<QWidget>("Frame1")->pos();
      writeTextFileAtomically(prepared.folder.downloadFile(), "left over");
      run.window.close();
    }
    // A shutdown clears away a download that was left lying in the folder.
    QVERIFY(!std::filesystem::exists(prepared.folder.downloadFile()));
    QCOMPARE(readSnapshotFile(prepared.folder.snapshotFile()), prepared.snapshot);
    QCOMPARE(ini(prepared.folder, "xm"), std::string("3"));
    QCOMPARE(ini(prepared.folder, "ch4"), std::string("1"));
    QCOMPARE(ini(prepared.folder, "c4"), std::string("按温度排序"));
    // The defaults for an untouched ball panel: thirty flags all set, and the digits 0 to 9 in
    // order three times over.
    QCOMPARE(ini(prepared.folder, "hqxz"), std::string(30, '1'));
    QCOMPARE(ini(prepared.folder, "hqsz"), std::string("012345678901234567890123456789"));
    // The window was still maximised at the close, which the placement records as a leading 2. A
    // normal window has 0 there.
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
      // An empty folder has no user name, so the start asks. Without an answer it would fail and
      // the shutdown would have nothing to write.
      run.dialogs.inputAnswer = "王五";
      QVERIFY(run.startAndShow());
      run.window.runCommand(Command::Exit);
    }
    const std::vector<std::string> lines = splitCrLf(readWholeFile(folder.settingsFile()));
    std::vector<std::string> keys;
    for (const std::string& line : lines) {
      // Leaves out section lines and the 随 keys, which are not part of the order compared here.
      // What remains is cut at the equals sign to leave the key name.
      if (!line.empty() && line[0] != '[' && !line.starts_with("随")) {
        keys.push_back(line.substr(0, line.find('=')));
      }
    }
    // The file did not exist before, so the order of its lines is the order of writing. The extra
    // parentheses keep the commas in the braces from splitting the macro's arguments.
    QCOMPARE(keys, (std::vector<std::string>{"c4", "xm", "jh", "cs", "f3", "c1", "c3", "ch4", "t3",
                                             "zst", "w", "hqxz", "hqsz"}));
    // Panels that were not moved keep their default places in twips, without a loss from the
    // conversion to pixels and back.
    QCOMPARE(ini(folder, "jh"), std::string("5160|2670"));
    QCOMPARE(ini(folder, "cs"), std::string("8010|990"));
    // No history: the snapshot keeps the one empty row of an empty view.
    const Snapshot snapshot = readSnapshotFile(folder.snapshotFile());
    QCOMPARE(snapshot.panel2, std::string("★统计截止期号：没有数据"));
  }

  // All settings in one write: a shutdown cut short leaves the old settings
  // or the new ones, never a mix.
  void shutdownWritesTheSettingsFileOnce() {
    tolvane::testing::TempFolder temp;
    const ProgramFolder folder(temp.path());
    RunningWindow run(folder);
    run.dialogs.inputAnswer = "王五";
    QVERIFY(run.startAndShow());
    // Watching begins after the start, so that writes made by the start itself are not counted.
    tolvane::testing::FileReplacements replacements(folder.settingsFile().parent_path(), "sz.ini");
    QVERIFY(replacements.watching());
    run.window.runCommand(Command::Exit);
    QCOMPARE(replacements.count(), 1);
    // hqxz is one of the last keys written, so finding it complete shows that the single write
    // carried the settings through to the end.
    QCOMPARE(ini(folder, "hqxz").size(), size_t{30});
  }

  // The settings are read once, at start: an edit of sz.ini while the window
  // runs is not seen, and the shutdown writes what the window holds.
  void theSettingsFileIsReadOnceAtStart() {
    PreparedFolder prepared;
    prepared.setting("kx", "5");
    prepared.setting("t3", "3");
    RunningWindow run(prepared.folder);
    QVERIFY(run.startAndShow());
    // Replaces the whole file, so besides the two changed values all other keys are gone from it
    // as well.
    QVERIFY(writeTextFileAtomically(prepared.folder.settingsFile(), "[s]\r\nkx=9\r\nt3=7\r\n"));

    // An empty optional cancels the input dialog. The command thereby reveals the default it
    // offers without changing kx.
    run.dialogs.inputAnswers.push_back(std::nullopt);
    run.window.runCommand(Command::QuickSelect);
    // The offered 5 comes from the start; a fresh read of the file would have offered 9.
    QCOMPARE(run.dialogs.inputDefaults.back(), std::string("5"));
    QCOMPARE(run.child<QLineEdit>("Text3")->text(), QStringLiteral("3"));
    run.window.runCommand(Command::Exit);
    QCOMPARE(ini(prepared.folder, "kx"), std::string("5"));
    QCOMPARE(ini(prepared.folder, "t3"), std::string("3"));
    // Keys the window does not change come back as the start read them.
    QVERIFY(readWholeFile(prepared.folder.settingsFile()).find("\r\ngfjk=\r\n") !=
            std::string::npos);
    // The edit had also removed the regrouping, so it can be back only because the shutdown wrote
    // it from memory.
    QVERIFY(readRandomGrouping(Settings::read(prepared.folder), 10).size() == 32);
  }

  void theNamePromptEndsTheProgramOnAnEmptyAnswer_data() {
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("empty answer") << false;
    QTest::newRow("cancelled") << true;
  }
  // An empty name and a cancelled dialog must end the same way: start returns false and the
  // program leaves no user, settings or snapshot file behind.
  void theNamePromptEndsTheProgramOnAnEmptyAnswer() {
    QFETCH(bool, cancelled);
    tolvane::testing::TempFolder temp;
    const ProgramFolder folder(temp.path());
    RunningWindow run(folder);
    run.dialogs.inputAnswer = cancelled ? std::nullopt : std::optional<std::string>("");
    QVERIFY(!run.window.start());
    QCOMPARE(run.dialogs.prompts, std::vector<std::string>{"您叫什么名字？请输入您的正确姓名。"});
    // The slip folder is made before the question is asked, so it exists even when the start ends
    // there.
    QVERIFY(std::filesystem::is_directory(folder.slipFolder()));
    QVERIFY(!std::filesystem::exists(folder.userFile()));
    QVERIFY(!std::filesystem::exists(folder.settingsFile()));
    // Closing a window whose start failed must not save anything, or the next start would find the
    // snapshot of a view that was never loaded.
    run.window.close();
    QVERIFY(!std::filesystem::exists(folder.snapshotFile()));
  }

  void theNameIsAskedOnlyOnce() {
    tolvane::testing::TempFolder temp;
    const ProgramFolder folder(temp.path());
    {
      // No answer is set here, so the dialogs supply their own default name, which the checks
      // below expect.
      RunningWindow run(folder);
      QVERIFY(run.window.start());
      QCOMPARE(run.dialogs.prompts.size(), size_t{1});
    }
    // The name is stored at the start itself: this window was destroyed without being closed.
    QCOMPARE(readIniValue(kUserSection, kUserKey, folder.userFile()), std::string("测试用户"));
    RunningWindow again(folder);
    QVERIFY(again.window.start());
    QVERIFY(again.dialogs.prompts.empty());
    QCOMPARE(again.window.userName(), std::string("测试用户"));
  }

  void settingsWithTheWrongNumberOfPartsAreIgnored() {
    PreparedFolder prepared;
    writeIniValue(kSettingsSection, "jh", "5160", prepared.folder.settingsFile());
    // A panel place needs two parts. This one has three, so it is dropped as a whole: Frame1 goes
    // to its default 8010 and not to the 1000 given here.
    writeIniValue(kSettingsSection, "cs", "1000|2000|3000", prepared.folder.settingsFile());
    writeIniValue(kSettingsSection, "f3", "3000|1500", prepared.folder.settingsFile());
    writeIniValue(kSettingsSection, "c1", "1", prepared.folder.settingsFile());
    writeIniValue(kSettingsSection, "w", "0|600|450|15000|9000", prepared.folder.settingsFile());
    RunningWindow run(prepared.folder);
    QVERIFY(run.startAndShow());
    const TwipScale scale = run.window.twipScale();
    QCOMPARE(run.child<QWidget>("Framejh")->x(), scale.toPixels(5160));
    QCOMPARE(run.child<QWidget>("Frame1")->x(), scale.toPixels(8010));
    // f3 has its two parts and is used, and c1 set to 1 opens the panel there.
    QCOMPARE(run.child<QWidget>("Frame3")->x(), scale.toPixels(3000));
    QVERIFY(run.child<QWidget>("Frame3")->isVisible());
    QVERIFY(!run.window.isMaximized());
    // The fourth part of the placement is the width, in twips.
    QCOMPARE(run.window.width(), scale.toPixels(15000));
  }

  void ballPanelSettingsSurviveARun() {
    PreparedFolder prepared;
    // One flag is cleared and the digits in the middle group are mixed, so a panel that fell back
    // to its defaults would give different strings.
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
      // Gives the shutdown something new to write. Otherwise the settings below could match simply
      // because the file had not been touched.
      items->setCurrentIndex(items->model()->index(2, 0));
      run.window.close();
    }
    QCOMPARE(ini(prepared.folder, "xm"), std::string("2"));  // the shutdown did write
    QCOMPARE(ini(prepared.folder, "hqxz"), shown);
    QCOMPARE(ini(prepared.folder, "hqsz"), digits);
    QCOMPARE(ini(prepared.folder, "c4"), std::string("按球值排序"));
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
    // 10000 rows less 80 is 9920, the first row with pictures; 9919 just before it must have none.
    QVERIFY(ballAt(9920));
    QVERIFY(!ballAt(9919));
  }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
