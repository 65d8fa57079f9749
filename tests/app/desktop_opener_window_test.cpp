// "用其他程序打开" on Linux: the desktop's opener starts, then finds no
// application for the file and gives up. Its exit status is the only word of
// that, and the user is told.
#include <QTest>

#include "app/qt_desktop.h"

using namespace tolvane;

class DesktopOpenerWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void anOpenerThatFailsIsReported_data() {
    QTest::addColumn<QString>("opener");
    QTest::newRow("the opener ends with an error") << QStringLiteral("false");
    QTest::newRow("there is no opener") << QStringLiteral("/no/such/opener");
  }

  void anOpenerThatFailsIsReported() {
    QFETCH(QString, opener);
    QtDesktop desktop(opener);
    int failures = 0;
    desktop.openDocumentWatched("/tmp/report.rtf", [&failures] { ++failures; });
    QTRY_COMPARE(failures, 1);
  }
};

QTEST_MAIN(DesktopOpenerWindowTest)
#include "desktop_opener_window_test.moc"
