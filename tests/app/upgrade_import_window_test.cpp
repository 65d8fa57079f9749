/*
 * Drives a started main window through its web site, online upgrade and draw import commands, and
 * through the exit entry of the tray menu. The upgrade tests fill a loopback server with archives
 * and write its address into the folder's settings before the window starts. Scripted dialogs and
 * a recording desktop stand in for the user, so answers have to be queued before the command that
 * asks for them. Upgrades and imports run on after runCommand returns, which is why waitUntilIdle
 * stands between starting one and checking it. Results are read from recorded messages and cues,
 * the history model and the files on disk.
 */
#include <QAction>
#include <QBrush>
#include <QElapsedTimer>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include "app/main_window.h"
#include "app/update/online_upgrade_feature.h"
#include "files/gbk_text.h"
#include "net/online_upgrade.h"
#include "net/site_settings.h"
#include "support/archive_maker.h"
#include "support/ed25519_signer.h"
#include "support/file_fixtures.h"
#include "support/loopback_http_server.h"
#include "view/history_table_model.h"
#include "window_fixture.h"

using namespace tolvane;
using tolvane::testing::ArchiveKind;
using tolvane::testing::contextMenuOf;
using tolvane::testing::historyModelOf;
using tolvane::testing::LoopbackHttpServer;
using tolvane::testing::StartedWindow;
using tolvane::testing::verifyTwoDrawsImported;
using tolvane::testing::waitUntilIdle;
using tolvane::testing::WindowFolder;

namespace {

void serveVersionList(LoopbackHttpServer& server, const std::string& version) {
  server.serve(
      "/soft/gx.rar",
      tolvane::testing::makeArchive(
          ArchiveKind::Zip, {{"temp.ini", utf8ToGbk("[更新]\r\n3DTolvane=" + version + "\r\n")}}));
}

// The site of a published upgrade to 1.0.0.1: the version list and the
// program and updater, each signed by the publisher whose key the folder
// holds. Each file is "#!/bin/sh\n# <its name>\n".
void servePublishedUpgrade(LoopbackHttpServer& server,
                           const tolvane::testing::Ed25519Signer& publisher,
                           WindowFolder& prepared) {
  prepared.setting(settings::kProductSite.name, server.base());
  prepared.setting(settings::kPublisherKey.name, publisher.publicKeyBase64());
  serveVersionList(server, "1.0.0.1");
  for (const char* name : {"3DTolvane", "Update"}) {
    const std::string bytes = std::string("#!/bin/sh\n# ") + name + "\n";
    server.serve(std::string("/soft/") + name + ".rar",
                 tolvane::testing::makeArchive(ArchiveKind::Zip, {{name, bytes}}));
    // The signature covers the bare file, not the archive around it, so it can only be checked
    // against the unpacked bytes.
    server.serve(std::string("/soft/") + name + ".rar.sig", publisher.sign(bytes));
  }
}

}  // namespace

class UpgradeImportWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void visitingTheSiteAsksForItOnceAndOpensItsHomePage() {
    WindowFolder prepared;
    StartedWindow run(prepared.folder);
    QVERIFY(run.window.commandEnabled(Command::VisitWebSite));
    // One answer serves both visits: the second takes the address from the settings, so the prompt
    // count stays at one.
    run.dialogs.inputAnswers = {"https://soft.example.com"};
    run.window.runCommand(Command::VisitWebSite);
    run.window.runCommand(Command::VisitWebSite);
    // The opened address ends in a slash that the answer lacks, while the setting checked below
    // keeps the answer as typed.
    QCOMPARE(run.desktop.urls,
             (std::vector<std::string>{"https://soft.example.com/", "https://soft.example.com/"}));
    QCOMPARE(run.dialogs.prompts.size(), size_t{1});
    QCOMPARE(prepared.setting(settings::kProductSite.name),
             std::string("https://soft.example.com"));
    QVERIFY(run.dialogs.messages.empty());

    run.desktop.browserExists = false;
    run.window.runCommand(Command::VisitWebSite);
    QCOMPARE(run.dialogs.messages,
             std::vector<std::string>{browserFailedText("https://soft.example.com/")});
  }

  void upgradeToTheSameVersionSaysSo() {
    LoopbackHttpServer server;
    WindowFolder prepared;
    prepared.setting(settings::kProductSite.name, server.base());
    // This is the version the window's caption shows too. Neither program nor updater is served,
    // because the command has to end at the list.
    serveVersionList(server, "1.0.0.0");
    StartedWindow run(prepared.folder);
    run.window.runCommand(Command::OnlineUpgrade);
    QVERIFY(waitUntilIdle(run.window));
    QCOMPARE(run.dialogs.messages, std::vector<std::string>{upToDateText("1.0.0.0")});
    QVERIFY(run.played("ok"));
    QVERIFY(run.window.isVisible());
  }

  // A verified upgrade starts the updater and closes the window; an updater
  // that will not start is told in the launch's own words, with the error
  // cue, and the window stays open.
  void aVerifiedUpgradeStartsTheUpdaterOrTellsWhyNot_data() {
    QTest::addColumn<bool>("starts");
    QTest::newRow("the updater starts") << true;
    QTest::newRow("the updater will not start") << false;
  }

  void aVerifiedUpgradeStartsTheUpdaterOrTellsWhyNot() {
    QFETCH(bool, starts);
    // Declared before the window and so destroyed after it, the server can answer for as long as
    // the window exists.
    LoopbackHttpServer server;
    tolvane::testing::Ed25519Signer publisher;
    WindowFolder prepared;
    servePublishedUpgrade(server, publisher, prepared);
    StartedWindow run(prepared.folder);
    auto* feature = run.window.findChild<OnlineUpgradeFeature*>();
    QVERIFY(feature != nullptr);
    std::vector<std::filesystem::path> launched;
    // Set before the command runs, so that the test starts no real program. It records the path
    // and then succeeds or refuses as the data row says.
    feature->launch = [&launched, starts](const std::filesystem::path& file) {
      launched.push_back(file);
      return starts ? Outcome{} : Outcome::refusal("不能启动 " + file.string());
    };
    // The spy has to exist before the command, since it counts only signals emitted after its
    // construction.
    QSignalSpy closed(&run.window, &MainWindow::closedForGood);

    run.window.runCommand(Command::OnlineUpgrade);
    QVERIFY(waitUntilIdle(run.window));

    // Comparing the whole vector checks the path and also that launch ran exactly once; a refused
    // start counts as one attempt too.
    QCOMPARE(launched, std::vector<std::filesystem::path>{prepared.folder.updaterFile()});
    if (!starts) {
      QCOMPARE(run.dialogs.messages,
               std::vector<std::string>{"不能启动 " + prepared.folder.updaterFile().string()});
      QVERIFY(run.played("error"));
      // A close that was merely posted would not have been counted yet, so without this delivery a
      // count of zero would prove nothing.
      tolvane::testing::deliverPostedEvents();
      QCOMPARE(closed.count(), 0);
      QVERIFY(run.window.isVisible());
      return;
    }
    QVERIFY(run.played("1"));
    QVERIFY(run.dialogs.messages.empty());
    // What lies on disk is the unpacked content, byte for byte what was signed, not the downloaded
    // archive.
    QCOMPARE(tolvane::testing::readBytes(prepared.folder.newProgramFile("3DTolvane")),
             std::string("#!/bin/sh\n# 3DTolvane\n"));
    QCOMPARE(tolvane::testing::readBytes(prepared.folder.updaterFile()),
             std::string("#!/bin/sh\n# Update\n"));
    // The close may arrive after the window has gone idle, so this check retries instead of
    // looking once.
    QTRY_COMPARE(closed.count(), 1);
    QVERIFY(!run.window.isVisible());
  }

  void importAddsTheFileDrawsAfterTheQuestion() {
    WindowFolder prepared;
    StartedWindow run(prepared.folder);
    const auto file = prepared.temp.path() / "draws.csv";
    tolvane::testing::writeBytes(file, utf8ToGbk("期号,号码\r\n2000122,4,5,6\r\n2000121,1,2,3\r\n"
                                                 "2000123,坏\r\n"));
    QVERIFY(run.window.commandEnabled(Command::ImportDraws));

    // The report's question declined: nothing is written.
    run.dialogs.fileAnswers = {file.string()};
    run.dialogs.confirmAnswers = {false};
    run.window.runCommand(Command::ImportDraws);
    QVERIFY(waitUntilIdle(run.window));
    QCOMPARE(run.dialogs.questions.size(), size_t{1});
    // Two rows are new and one is unreadable; the heading is not counted among the unreadable
    // ones. The position 0 means that the question has to begin with this summary.
    QVERIFY(run.dialogs.questions[0].find("新增 2 期，已有 0 期，冲突 0 期，无法识别 1 行。") == 0);
    QVERIFY(run.dialogs.questions[0].find("第4行无法识别") != std::string::npos);
    QCOMPARE(prepared.drawsOnDisk(), size_t{120});
    QCOMPARE(historyModelOf(run.window)->rowCount(), 120);

    run.dialogs.fileAnswers = {file.string()};
    run.dialogs.confirmAnswers = {true};
    run.window.runCommand(Command::ImportDraws);
    QVERIFY(waitUntilIdle(run.window));
    // The list of questions keeps growing over the test, so two means one more since the declined
    // import.
    QCOMPARE(run.dialogs.questions.size(), size_t{2});
    verifyTwoDrawsImported(prepared, run);
    // A failed QCOMPARE in the helper returns only from the helper, so the test has to stop itself
    // here.
    if (QTest::currentTestFailed()) return;

    // A cancelled file box does nothing.
    const size_t messages = run.dialogs.messages.size();
    // No new file answer is queued, which is how the scripted box is cancelled. Both counts must
    // stay as they were.
    run.window.runCommand(Command::ImportDraws);
    QCOMPARE(run.dialogs.questions.size(), size_t{2});
    QCOMPARE(run.dialogs.messages.size(), messages);
  }

  // A history whose last line starts with no year (damaged after the start)
  // is refused with the line, not taken for a year; nothing is written.
  void importRefusesADamagedHistory() {
    WindowFolder prepared;
    const auto file = prepared.temp.path() / "draws.csv";
    // The draw itself is readable and new, so a refusal can only come from the history.
    tolvane::testing::writeBytes(file, "2000121 123\r\n");
    const std::string damaged =
        tolvane::testing::readBytes(prepared.folder.historyFile()) + "/026=456\r\n";
    {
      StartedWindow run(prepared.folder);
      // The window has already loaded the 120 good draws, so the import can notice the damage only
      // by reading the file again.
      tolvane::testing::writeBytes(prepared.folder.historyFile(), damaged);
      run.dialogs.fileAnswers = {file.string()};
      run.window.runCommand(Command::ImportDraws);
      QVERIFY(waitUntilIdle(run.window));
      // The refusal has to come before the question, or the user would be asked to confirm an
      // import that cannot be done.
      QVERIFY(run.dialogs.questions.empty());
      QVERIFY(!run.dialogs.messages.empty());
      QVERIFY(run.dialogs.messages.back().find("历史数据文件已损坏：第") == 0);
      QVERIFY(run.dialogs.messages.back().find("“/026=456”") != std::string::npos);
      QCOMPARE(historyModelOf(run.window)->rowCount(), 120);
      // Closing inside the block makes the shutdown run before the file is compared, so a history
      // written on exit would show up as well.
      run.window.close();
    }
    QCOMPARE(tolvane::testing::readBytes(prepared.folder.historyFile()), damaged);

    // The next start says so too, and shows no draws.
    StartedWindow again(prepared.folder);
    // The start may show other messages too, so the damage report is looked for anywhere in the
    // list.
    QVERIFY(std::any_of(
        again.dialogs.messages.begin(), again.dialogs.messages.end(),
        [](const std::string& message) { return message.find("历史数据文件已损坏：第") == 0; }));
    QCOMPARE(historyModelOf(again.window)->history().count(), size_t{0});
  }

  void exitFromTheTrayMenuEndsTheProgramWhileHidden() {
    WindowFolder prepared;
    StartedWindow run(prepared.folder);
    QSignalSpy closed(&run.window, &MainWindow::closedForGood);
    // Hidden as in the tray; the tray's menu is the context menu.
    run.window.hide();
    QAction* exit = contextMenuOf(run.window)->findChild<QAction*>("tc_1");
    QVERIFY(exit != nullptr);
    QCOMPARE(exit->text(), QString::fromUtf8("退出软件"));
    exit->trigger();
    // Nothing waits here, so the signal has to be emitted while trigger() runs. The fixture writes
    // no "c1", so the value read next comes from the program.
    QCOMPARE(closed.count(), 1);
    // The shutdown ran: the settings were written.
    QCOMPARE(prepared.setting("c1"), std::string("0"));
  }
};

// The tests show real widgets, so this main creates the application object they need.
QTEST_MAIN(UpgradeImportWindowTest)
#include "upgrade_import_window_test.moc"
