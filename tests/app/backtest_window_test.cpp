// The backtest panel of the menu "投资理财" in the real window: a short
// run with its totals, the export, cancelling, the rule options, the issue
// range and the panel's size.
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include "app/backtest/backtest_panel.h"
#include "app/command_table.h"
#include "app/twips.h"
#include "backtest/backtest_report.h"
#include "backtest/backtest_settings.h"
#include "slip_window_fixture.h"

using namespace tolvane;
using tolvane::testing::SlipWindow;
using tolvane::testing::statsRow;

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

// The plan the panel left in the settings file; nothing when it left none.
std::optional<BacktestPlan> savedPlan(const ProgramFolder& folder) {
  Settings settings = Settings::read(folder);
  if (!settings.find(settings::kPlanForm)) return std::nullopt;
  return loadBacktestPlan(settings).valueOr({});
}

// What the panel shows of a finished result: the core's lines.
QString reportText(const BacktestResult& result) {
  QString text;
  for (const auto& line : backtestReportLines(result))
    text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + q(line);
  return text;
}

std::vector<StatsRowCells> markedRows() {
  return {statsRow("●豹子", "000", "1", "√"), statsRow("●奇偶分布", "奇奇奇", "125"),
          statsRow("●跨度", "5", "60", "√"), statsRow("●豹子", "111", "1", "√")};
}

struct PanelRun {
  explicit PanelRun(size_t draws) : window(markedRows(), {}, draws) {}

  BacktestPanel* open() {
    window.start();
    QAction* entry = window.window->findChild<QAction*>(QStringLiteral("clhc_0"));
    if (entry == nullptr || entry->text() != QStringLiteral("策略回测…")) qFatal("no menu entry");
    entry->trigger();
    return window.child<BacktestPanel>("backtestPanel");
  }
  template <typename T>
  T* control(const char* name) {
    return window.child<T>(name);
  }
  bool played(const std::string& cue) const {
    const auto& cues = window.player.cues;
    return std::find(cues.begin(), cues.end(), cue) != cues.end();
  }
  void click(const char* button) {
    QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
  }

  SlipWindow window;
};

}  // namespace

class BacktestWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void aShortRunShowsTheCoreTotalsAndExports() {
    PanelRun run(80);
    BacktestPanel* panel = run.open();
    QVERIFY(panel->isVisible());
    QCOMPARE(run.control<QLabel>("backtestItems")->text(),
             QStringLiteral("勾选的组合形态（2个）：●豹子、●跨度"));
    run.control<QSpinBox>("backtestLast")->setValue(12);
    run.control<QSpinBox>("backtestMultiple")->setValue(2);
    QVERIFY(!run.control<QPushButton>("backtestExport")->isEnabled());
    run.click("backtestStart");
    QTRY_VERIFY_WITH_TIMEOUT(!panel->running(), 60000);

    BacktestPlan plan;
    plan.rule.items = {"●豹子", "●跨度"};
    plan.range.last = 12;
    plan.multiple = 2;
    const BacktestResult expected = runBacktest(run.window.history, plan);
    const QString totals = reportText(expected);
    auto* label = run.control<QLabel>("backtestTotals");
    QCOMPARE(label->text(), totals);
    QVERIFY(label->text().contains(q(expected.totals.sentence)));
    QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), totals);
    auto* table = run.control<QTableView>("backtestTable");
    QCOMPARE(table->model()->rowCount(), 12);
    QCOMPARE(table->model()->headerData(7, Qt::Horizontal).toString(),
             QStringLiteral("累计净收益"));
    QCOMPARE(table->model()->index(11, 7).data().toString(),
             q(std::to_string(expected.totals.net)));
    QVERIFY(savedPlan(run.window.folder) == plan);
    QVERIFY(run.played("success"));

    // "导出": the table as CSV where the user chose.
    const auto csv = run.window.temp.path() / "回测.csv";
    run.window.dialogs.saveAnswers.push_back(csv.string());
    run.click("backtestExport");
    const auto bytes = readFileBytes(csv);
    QVERIFY(bytes.has_value());
    QCOMPARE(*bytes, backtestCsvText(expected));

    // Without an extension the export adds ".csv".
    const auto bare = run.window.temp.path() / "回测结果";
    run.window.dialogs.saveAnswers.push_back(bare.string());
    run.click("backtestExport");
    QVERIFY(!std::filesystem::exists(bare));
    QCOMPARE(readFileBytes(run.window.temp.path() / "回测结果.csv").value_or(""),
             backtestCsvText(expected));

    // A cancelled run says so and keeps no totals of the last one.
    run.control<QComboBox>("backtestForm")->setCurrentIndex(1);
    run.control<QSpinBox>("backtestLast")->setValue(60);
    run.click("backtestStart");
    QVERIFY(panel->running());
    QVERIFY(run.control<QPushButton>("backtestCancel")->isEnabled());
    run.click("backtestCancel");
    QTRY_VERIFY_WITH_TIMEOUT(!panel->running(), 60000);
    QCOMPARE(table->model()->rowCount(), 0);
    QCOMPARE(label->text(), QStringLiteral("已取消。"));
    QVERIFY(savedPlan(run.window.folder) == plan);
    QVERIFY(!run.control<QPushButton>("backtestExport")->isEnabled());
  }

  void cancellingTheFirstRunShowsNothing() {
    PanelRun run(80);
    BacktestPanel* panel = run.open();
    run.control<QComboBox>("backtestForm")->setCurrentIndex(1);
    run.control<QSpinBox>("backtestLast")->setValue(60);
    run.click("backtestStart");
    run.click("backtestCancel");
    QTRY_VERIFY_WITH_TIMEOUT(!panel->running(), 60000);
    QCOMPARE(run.control<QTableView>("backtestTable")->model()->rowCount(), 0);
    QCOMPARE(run.control<QLabel>("backtestTotals")->text(), QStringLiteral("已取消。"));
    QCOMPARE(run.control<QProgressBar>("backtestProgress")->value(), 0);
    QVERIFY(!run.control<QPushButton>("backtestExport")->isEnabled());
    QVERIFY(!savedPlan(run.window.folder));
  }

  // "投单优选" ticked for the marked items, then the top-K rule chosen: the
  // greyed option is cleared and the figures are the core's for the top-K
  // rule alone, the same the command line prints for it (its own test).
  void aGreyedOptionDoesNotShapeAnotherRule() {
    PanelRun run(60);
    BacktestPanel* panel = run.open();
    auto* optimise = run.control<QCheckBox>("backtestOptimise");
    optimise->setChecked(true);
    run.control<QLineEdit>("backtestOptimiseRange")->setText(QStringLiteral("1-1"));
    run.control<QComboBox>("backtestForm")->setCurrentIndex(1);
    QVERIFY(!optimise->isEnabled());
    QVERIFY(!optimise->isChecked());
    run.control<QSpinBox>("backtestTop")->setValue(3);
    run.control<QSpinBox>("backtestLast")->setValue(3);
    run.control<QSpinBox>("backtestT")->setValue(1);
    BacktestPlan top;
    top.rule.form = SelectionForm::TopDue;
    top.rule.top = 3;
    top.range.last = 3;
    const BacktestResult expected = runBacktest(run.window.history, top);

    run.click("backtestStart");
    // Waits for the totals themselves: a job not yet begun is not running
    // either.
    QTRY_COMPARE_WITH_TIMEOUT(run.control<QLabel>("backtestTotals")->text(), reportText(expected),
                              60000);
    QVERIFY(!panel->running());
    QVERIFY(savedPlan(run.window.folder) == top);
  }

  // Start and end issues kept from the last run decide the issues: 最近期数
  // is greyed and the panel says why. (The plan is kept as an earlier
  // version kept it, one value "hc": the panel moves it to its section.)
  void savedIssuesOverridingTheLastAreShown() {
    PanelRun run(30);
    BacktestPlan saved;
    saved.rule.items = {"●跨度"};
    saved.range.from = "2000002";
    saved.range.to = "2000010";
    run.window.setting("hc", backtestPlanText(saved));
    run.open();
    QVERIFY(savedPlan(run.window.folder) == saved);
    QCOMPARE(run.window.setting("hc"), std::string());
    auto* last = run.control<QSpinBox>("backtestLast");
    auto* note = run.control<QLabel>("backtestRangeNote");
    QVERIFY(!last->isEnabled());
    QCOMPARE(note->text(), q(std::string(kRangeOverridesLastText)));
    run.control<QLineEdit>("backtestFrom")->clear();
    run.control<QLineEdit>("backtestTo")->clear();
    QVERIFY(last->isEnabled());
    QCOMPARE(note->text(), QString());
  }

  // The panel opens at the size it was left at and keeps a new one.
  void thePanelKeepsItsSize() {
    PanelRun run(30);
    run.window.setting(settings::kBacktestPanelSize.name,
                       "10500|8400");  // 700 × 560 pixels at 96 dpi
    BacktestPanel* panel = run.open();
    const TwipScale scale(panel->logicalDpiX());
    QCOMPARE(panel->size(), QSize(scale.toPixels(10500), scale.toPixels(8400)));
    auto* table = run.control<QTableView>("backtestTable");
    const int tableHeight = table->height();
    panel->resize(panel->width() + 60, panel->height() + 40);
    QTRY_VERIFY(table->height() > tableHeight);
    QVERIFY(panel->close());
    QCOMPARE(run.window.setting(settings::kBacktestPanelSize.name),
             std::to_string(scale.toTwips(panel->width())) + "|" +
                 std::to_string(scale.toTwips(panel->height())));
  }

  void aPlanThatCannotRunIsRefused() {
    PanelRun run(30);
    run.open();
    run.control<QSpinBox>("backtestT")->setValue(0);
    run.click("backtestStart");
    QCOMPARE(run.window.dialogs.messages.back(), std::string("欲出指数统计至少需要1次遗漏！"));
    QVERIFY(run.played("error"));
  }
};

QTEST_MAIN(BacktestWindowTest)
#include "backtest_window_test.moc"
