// A paste of a page that takes long to read is left by "退出": the import
// stops, nothing is asked or written, and the window closes.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

#include "app/main_window.h"
#include "window_fixture.h"

using namespace tolvane;
using tolvane::testing::StartedWindow;
using tolvane::testing::WindowFolder;

class DrawImportExitWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void exitDuringAPasteEndsTheImportAndClosesTheWindow() {
    WindowFolder prepared;
    StartedWindow run(prepared.folder);
    // Every '&' without ';' once made the reader look to the end of the text.
    auto* data = new QMimeData;
    data->setHtml(QString::fromStdString("<table><tr><td>2000121</td><td>123</td></tr><tr><td>" +
                                         std::string(12 * 1024 * 1024, '&') + "</td></tr>"));
    QGuiApplication::clipboard()->setMimeData(data);
    QVERIFY(QTest::qWaitForWindowActive(&run.window));
    tolvane::testing::findControl<QAction>(run.window, "ztsj")->trigger();
    QVERIFY(!run.window.commandEnabled(Command::ImportDraws));
    run.window.runCommand(Command::Exit);
    QTRY_VERIFY_WITH_TIMEOUT(!run.window.isVisible(), 60000);
    QVERIFY(run.dialogs.questions.empty());
    QCOMPARE(prepared.drawsOnDisk(), size_t{120});
  }
};

QTEST_MAIN(DrawImportExitWindowTest)
#include "draw_import_exit_window_test.moc"
