/*
 * Installs the program's Chinese Qt translations once, before the test runs, then reads the labels
 * of a message box that is built but not shown. The order matters, because the box takes its
 * button texts when it is made.
 */
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "app/qt_translations.h"

using namespace tolvane;

// Qt's standard buttons speak Chinese in this program whatever the desktop's
// language is.
class QtTranslationsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // An English default locale, so that Chinese labels cannot come from the desktop's own
    // language.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY(installChineseQtTranslations(*QCoreApplication::instance()));
  }

  void standardButtonsReadChinese() {
    QMessageBox box(QMessageBox::Question, QStringLiteral("3DTolvane"), QStringLiteral("?"),
                    QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
    // Compared by prefix, so a mnemonic after the word, such as "(&Y)", is accepted.
    QVERIFY2(box.button(QMessageBox::Yes)->text().startsWith(QStringLiteral("是")),
             qPrintable(box.button(QMessageBox::Yes)->text()));
    QVERIFY2(box.button(QMessageBox::No)->text().startsWith(QStringLiteral("否")),
             qPrintable(box.button(QMessageBox::No)->text()));
  }
};

QTEST_MAIN(QtTranslationsTest)
#include "qt_translations_test.moc"
