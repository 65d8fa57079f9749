// Making a plan in the plan panel Framejh of the real window.
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "app/main_window.h"
#include "plan_window_fixture.h"
#include "plans/plan_file.h"

using namespace tolvane;
using tolvane::testing::kStraightSlip;
using tolvane::testing::kStraightText;
using tolvane::testing::kToday;
using tolvane::testing::PlanWindow;
using tolvane::testing::q;
using tolvane::testing::slipText;

// Covers making a plan from a viewed slip: the checks on the parameters, the stored and displayed
// result, appending to a stored plan, and a write that fails.
class PlanMakingWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void makingChecksInOrderThenStoresListsAndShowsThePlan() {
    PlanWindow run;
    QVERIFY(run.startAndShow());
    run.openPanel();
    run.viewSlip();
    QPushButton* make = run.button("Command8");

    // Everything wrong at once; each step mends one field, and the next check
    // in order speaks.
    QCheckBox* append = run.child<QCheckBox>("Check2_3");
    // Appending needs a stored plan and there is none yet, so this is the first thing wrong.
    append->setChecked(true);
    for (const auto& [index, text] : std::vector<std::pair<int, const char*>>{
             {0, "0"}, {5, ""}, {9, "abc"}, {2, "0"}, {1, "0"}}) {
      run.field(index)->setText(q(text));
    }
    // Each entry holds the message expected from the state as it stands and the repair made after
    // that click, so the order of the entries is the order of the checks. Field 2 is mended twice:
    // 10001 gets past the check for an empty or zero count but breaks the limit of 10000, which
    // only the last entry puts right with 60.
    const struct {
      std::function<void()> mend;  // run after the click
      const char* message;
    } steps[] = {
        {[&] { append->setChecked(false); }, "追加方式必须事先已经制作了计划！"},
        {[&] { run.field(0)->setText(q("3")); }, "投资注数不能为空！"},
        {[&] { run.field(5)->setText(q("1")); }, "递增倍数不能为空！"},
        {[&] { run.field(9)->setText(q("2")); }, "每注金额不能为空！"},
        {[&] { run.field(2)->setText(q("10001")); }, "投资天数不能为空！"},
        {[&] { run.field(1)->setText(q("1040")); }, "每注奖金不能为空！"},
        {[&] { run.field(2)->setText(q("60")); }, "计划期数太多，一个计划最多10000期！"},
    };
    for (const auto& step : steps) {
      run.dialogs.messages.clear();
      run.player.cues.clear();
      QTest::mouseClick(make, Qt::LeftButton);
      QVERIFY(run.dialogs.messages == std::vector<std::string>{step.message});
      QVERIFY(run.cues() == std::vector<std::string>{"error"});
      QVERIFY(make->isEnabled());
      // A refused click leaves no trace: no plan file, and the table keeps its one blank row.
      QVERIFY(!std::filesystem::exists(run.folder.planFile()));
      QCOMPARE(run.table()->model()->rowCount(), 1);
      step.mend();
    }

    run.dialogs.messages.clear();
    run.player.cues.clear();
    QTest::mouseClick(make, Qt::LeftButton);
    QVERIFY(run.dialogs.messages.empty());
    QVERIFY(run.cues() == std::vector<std::string>{"ok"});
    // After a success the button stays off until another slip is viewed, which is why the append
    // below starts with one.
    QVERIFY(!make->isEnabled());
    QCOMPARE(run.table()->model()->rowCount(), 60);
    QCOMPARE(run.cell(0, 0), q("2026-03-01"));
    QCOMPARE(run.cell(0, 1), q("2026060"));
    // Three numbers at 2 yuan cost 6; a prize of 1040 leaves 1034, and 1034 / 6 is 17233.33%.
    QCOMPARE(run.cell(0, 8), q("17233.33%"));
    // Plan made today before the draw: no past row, odd rows white, even yellow.
    QAbstractItemModel* model = run.table()->model();
    QCOMPARE(model->index(0, 3).data(Qt::BackgroundRole).value<QBrush>().color(),
             QColor(Qt::white));
    QCOMPARE(model->index(1, 3).data(Qt::BackgroundRole).value<QBrush>().color(),
             QColor(0xFF, 0xFF, 0xC0));
    QCOMPARE(model->index(0, 5).data(Qt::ForegroundRole).value<QBrush>().color(),
             QColor(0xFF, 0, 0));
    QCOMPARE(model->index(0, 6).data(Qt::ForegroundRole).value<QBrush>().color(),
             QColor(0, 0, 0xFF));
    QCOMPARE(model->index(0, 1).data(Qt::TextAlignmentRole).toInt(),
             static_cast<int>(Qt::AlignCenter));

    const auto stored = run.stored("●和值→12");
    QVERIFY(stored.has_value());
    QCOMPARE(stored->rows.size(), size_t{60});
    // The slip lists 129 first; the plan keeps its numbers in ascending order.
    QVERIFY(stored->numbers == (std::vector<std::string>{"039", "129", "138"}));
    QCOMPARE(run.list()->model()->rowCount(), 1);
    QCOMPARE(run.list()->currentIndex().row(), 0);  // the made plan is current

    // Appending continues the stored plan of the same slip.
    run.viewSlip();
    run.child<QCheckBox>("Check2_3")->setChecked(true);
    // Here the field counts the issues to add: 60 stored rows plus 5 make 65.
    run.field(2)->setText(q("5"));
    QTest::mouseClick(make, Qt::LeftButton);
    QCOMPARE(run.cues().back(), std::string("ok"));
    QCOMPARE(run.table()->model()->rowCount(), 65);
    // Row 60 is the first appended one. It lies 60 days after 2026-03-01, so the dates run on
    // without a gap from 04-29.
    QCOMPARE(run.cell(60, 0), q("2026-04-30"));
    QCOMPARE(run.stored("●和值→12")->rows.size(), size_t{65});
    QCOMPARE(run.list()->model()->rowCount(), 1);
  }

  // A plan that cannot be written is neither listed nor left in the table.
  void aPlanThatCannotBeStoredIsNotShownAsMade() {
    PlanWindow run;
    QVERIFY(run.startAndShow());
    run.openPanel();
    std::filesystem::create_directories(run.folder.planFile());  // a folder in its place
    run.viewSlip();
    QTest::mouseClick(run.button("Command8"), Qt::LeftButton);
    QVERIFY(run.cues() == std::vector<std::string>{"error"});
    QCOMPARE(run.dialogs.messages.size(), size_t{1});
    QCOMPARE(run.list()->model()->rowCount(), 0);
    // The table falls back to the blank row it had when the slip was viewed, although the plan's
    // rows had been worked out.
    QCOMPARE(run.table()->model()->rowCount(), 1);
    QVERIFY(run.cell(0, 0).isEmpty());
    QVERIFY(run.button("Command8")->isEnabled());  // to try again once the disk is put right
    run.dialogs.prompts.clear();
    // Nothing was stored, so a double click on the issue column must not get as far as asking for
    // a new issue.
    run.doubleClickTable(0, 1);
    QVERIFY(run.dialogs.prompts.empty());
  }
};

QTEST_MAIN(PlanMakingWindowTest)
#include "plan_making_window_test.moc"
