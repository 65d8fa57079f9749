// The floating panels (parameters Frame1, ball panel Frame3, chart
// frameZST/Frame4, plans Framejh): their close buttons, Esc, and moving the
// parameter and plan panels to a place the next start restores.
#include <QCheckBox>
#include <QListView>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "app/floating_panel.h"
#include "app/main_window.h"
#include "window_fixture.h"

using namespace tolvane;
using tolvane::testing::ballPanelFrameOf;
using tolvane::testing::chartAreaOf;
using tolvane::testing::chartPanelOf;
using tolvane::testing::planPanelFrameOf;
using tolvane::testing::StartedWindow;
using tolvane::testing::WindowFolder;

Q_DECLARE_METATYPE(tolvane::Command)

namespace {

// Shows a panel as the user does and returns it (the outer panel for the
// chart) with the panel that holds its close button.
struct ShownPanel {
  QWidget* panel;
  FloatingPanel* buttonHolder;
};

ShownPanel showPanel(StartedWindow& run, const QString& name) {
  MainWindow& window = run.window;
  if (name == QLatin1String("Frame1")) {
    window.runCommand(Command::ParameterPanel);
    return {window.findChild<QWidget*>(name), window.findChild<FloatingPanel*>(name)};
  }
  if (name == QLatin1String("Frame3")) {
    run.child<QCheckBox>("Check1")->setChecked(true);
    return {ballPanelFrameOf(window), ballPanelFrameOf(window)};
  }
  if (name == QLatin1String("frameZST")) {
    chartPanelOf(window)->show();
    return {chartPanelOf(window), chartAreaOf(window)};
  }
  window.runCommand(Command::InvestmentPlans);
  return {planPanelFrameOf(window), planPanelFrameOf(window)};
}

// Drags a panel with the left button from a point of its own.
void drag(QWidget* panel, const QPoint& from, const QPoint& by) {
  QTest::mousePress(panel, Qt::LeftButton, Qt::NoModifier, from);
  QMouseEvent move(QEvent::MouseMove, QPointF(from + by), panel->mapToGlobal(QPointF(from + by)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(panel, &move);
  QTest::mouseRelease(panel, Qt::LeftButton, Qt::NoModifier, from + by);
}

}  // namespace

class FloatingPanelsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void everyPanelHasAVisibleCloseButton_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("parameters") << QStringLiteral("Frame1");
    QTest::newRow("balls") << QStringLiteral("Frame3");
    QTest::newRow("chart") << QStringLiteral("frameZST");
    QTest::newRow("plans") << QStringLiteral("Framejh");
  }
  void everyPanelHasAVisibleCloseButton() {
    QFETCH(QString, name);
    WindowFolder prepared;
    StartedWindow run(prepared.folder);
    const ShownPanel shown = showPanel(run, name);
    QVERIFY(shown.panel->isVisible());
    QToolButton* close = shown.buttonHolder->closeButton();
    QVERIFY(close != nullptr);
    QVERIFY(close->isVisible());
    QCOMPARE(close->text(), QStringLiteral("×"));
    QVERIFY(close->accessibleName().startsWith(QString::fromUtf8("关闭")));
    // Inside the panel and on top of everything in it.
    QVERIFY(shown.buttonHolder->rect().contains(close->geometry()));
    const QPoint centre = close->geometry().center();
    QCOMPARE(shown.buttonHolder->childAt(centre), static_cast<QWidget*>(close));
    // Nothing else of the panel lies under it.
    for (QWidget* other : shown.buttonHolder->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (other == close || !other->isVisible() ||
          other->testAttribute(Qt::WA_TransparentForMouseEvents)) {
        continue;
      }
      QVERIFY2(!other->geometry().intersects(close->geometry()), qPrintable(other->objectName()));
    }

    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(shown.panel->isHidden());
    if (name == QLatin1String("Frame3")) QVERIFY(!run.child<QCheckBox>("Check1")->isChecked());
  }

  void escapeClosesThePanelThatHasTheFocus_data() { everyPanelHasAVisibleCloseButton_data(); }
  void escapeClosesThePanelThatHasTheFocus() {
    QFETCH(QString, name);
    WindowFolder prepared;
    StartedWindow run(prepared.folder);
    QVERIFY(QTest::qWaitForWindowActive(&run.window));
    const ShownPanel shown = showPanel(run, name);
    // A click on the panel's own background gives it the focus.
    QTest::mouseClick(shown.buttonHolder, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QVERIFY(shown.buttonHolder->hasFocus());
    QTest::keyClick(shown.buttonHolder, Qt::Key_Escape);
    QVERIFY(shown.panel->isHidden());
    if (name == QLatin1String("Frame3")) QVERIFY(!run.child<QCheckBox>("Check1")->isChecked());

    // Esc in a control inside that has no use for it closes the panel too.
    showPanel(run, name);
    QWidget* inside = name == QLatin1String("Framejh")  ? run.child<QWidget>("Listjh")
                      : name == QLatin1String("Frame1") ? run.child<QWidget>("Check3")
                                                        : nullptr;
    if (inside == nullptr) return;
    inside->setFocus();
    QTest::keyClick(inside, Qt::Key_Escape);
    QVERIFY(shown.panel->isHidden());
  }

  // The plan panel is grabbed at its title strip, the parameter panel at its
  // caption; the next start puts both back where they were left.
  void movedPanelsAreRestoredAtTheNextStart() {
    WindowFolder prepared;
    QPoint planPlace, parameterPlace;
    {
      StartedWindow run(prepared.folder);
      FloatingPanel* plans = planPanelFrameOf(run.window);
      showPanel(run, QStringLiteral("Framejh"));
      const QWidget* title = run.child<QWidget>("FramejhTitle");
      const QPoint start = plans->pos();
      drag(plans, title->geometry().center(), QPoint(-60, 40));
      QCOMPARE(plans->pos(), start + QPoint(-60, 40));
      planPlace = plans->pos();

      auto* parameters = run.child<QWidget>("Frame1");
      showPanel(run, QStringLiteral("Frame1"));
      const QPoint parameterStart = parameters->pos();
      drag(parameters, QPoint(20, 8), QPoint(100, 200));
      QCOMPARE(parameters->pos(), parameterStart + QPoint(100, 200));
      parameterPlace = parameters->pos();
      run.window.close();
    }
    QVERIFY(!prepared.setting("jh").empty());
    QVERIFY(!prepared.setting("cs").empty());
    StartedWindow again(prepared.folder);
    QCOMPARE(planPanelFrameOf(again.window)->pos(), planPlace);
    QCOMPARE(again.child<QWidget>("Frame1")->pos(), parameterPlace);
  }
};

QTEST_MAIN(FloatingPanelsWindowTest)
#include "floating_panels_window_test.moc"
