// The plan panel Framejh in the real window: viewing, editing and deleting
// plans, multiples and the purchase orders.
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/main_window.h"
#include "files/text_file.h"
#include "plan_window_fixture.h"
#include "plans/plan_edits.h"
#include "plans/plan_file.h"

using namespace tolvane;
using tolvane::testing::kStraightSlip;
using tolvane::testing::kStraightText;
using tolvane::testing::kToday;
using tolvane::testing::PlanWindow;
using tolvane::testing::q;
using tolvane::testing::slipText;

// Every test starts its own PlanWindow, so plan files and scripted answers are not shared between
// them. Answers are queued before the click that asks for them; afterwards the tests compare the
// panel, the recorded dialogs and cues, and the plan file, since an edit has to reach all of them
// or none.
class PlanEditingWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs as one sequence in a single window: three plans are made, the first is renumbered and
  // redated, and two are deleted. Each stage builds on the rows and list entries the one before it
  // left behind.
  void viewingEditingAndDeletingPlans() {
    PlanWindow run;
    QVERIFY(run.startAndShow());
    run.openPanel();
    run.makePlan(kStraightSlip, "12");
    run.makePlan("2026060期◎和值→5", "8");
    run.makePlan("2026060期◎跨度→1", "3");
    QCOMPARE(run.list()->model()->rowCount(), 3);

    // Making the plans played cues as well; they are dropped so that the single "ok" below belongs
    // to the click on the list.
    run.player.cues.clear();
    run.clickListEntry(0);
    QVERIFY(run.cues() == std::vector<std::string>{"ok"});
    QCOMPARE(run.table()->model()->rowCount(), 12);
    QVERIFY(run.button("Command2")->isEnabled());
    QVERIFY(run.button("Command1")->isEnabled());
    QVERIFY(!run.button("Command8")->isEnabled());
    QCOMPARE(run.button("Command2")->toolTip(), q("“●和值→12”计划按当前选择的各号码倍数进行投资"));
    QCOMPARE(run.field(2)->text(), q("12"));

    // Issues: a wrong length changes nothing, seven characters renumber from the row.
    run.dialogs.inputAnswers = {std::string("202610"), std::string("2026100")};
    // Each double click uses up one queued answer. The first has only six characters, so row 4
    // keeps 2026064, which is 2026060 plus 4.
    run.doubleClickTable(4, 1);
    QCOMPARE(run.dialogs.prompts.back(), std::string("请输入调整后的期号"));
    QCOMPARE(run.dialogs.inputTitles.back(), std::string("请输入期号"));
    QCOMPARE(run.dialogs.inputDefaults.back(), std::string("2026064"));
    QCOMPARE(run.cell(4, 1), q("2026064"));
    // The second answer goes into row 4 and the rows below count on from it: row 11 gets 2026100 +
    // 7 = 2026107. Rows above are left alone, so row 3 still shows 2026063.
    run.doubleClickTable(4, 1);
    QCOMPARE(run.cell(3, 1), q("2026063"));
    QCOMPARE(run.cell(4, 1), q("2026100"));
    QCOMPARE(run.cell(11, 1), q("2026107"));
    // Read back from the plan file, which shows that the edit was saved and not just displayed.
    QCOMPARE(run.stored("●和值→12")->rows[11][kPlanIssue], std::string("2026107"));
    QCOMPARE(run.cues().back(), std::string("ok"));

    // Dates: from the row on, one calendar day a row, then recoloured.
    run.dialogs.inputAnswers = {std::string("2026-02-27")};
    // 2026 is no leap year, so from 02-27 in row 0 the rows go on to 02-28 and then 03-01.
    run.doubleClickTable(0, 0);
    QCOMPARE(run.dialogs.inputTitles.back(), std::string("请输入日期"));
    QCOMPARE(run.cell(0, 0), q("2026-02-27"));
    QCOMPARE(run.cell(2, 0), q("2026-03-01"));
    QCOMPARE(run.stored("●和值→12")->rows[1][kPlanDate], std::string("2026-02-28"));
    // Row 1 now lies on 2026-02-28, a day before the fixture's today, and so takes the grey of a
    // past row.
    QCOMPARE(run.table()->model()->index(1, 2).data(Qt::BackgroundRole).value<QBrush>().color(),
             QColor(0xC0, 0xC0, 0xC0));
    // Other plans are untouched.
    QCOMPARE(run.stored("◎和值→5")->rows.size(), size_t{8});

    // Deleting: the question counts the unchecked plans; Cancel keeps them.
    run.list()->model()->setData(run.list()->model()->index(1, 0), Qt::Checked, Qt::CheckStateRole);
    // The first right click is answered with Cancel, the second with a yes. Only row 1 is checked,
    // so rows 0 and 2 make up the 2 plans in the question.
    run.dialogs.confirmAnswers = {false, true};
    run.clickListEntry(1, Qt::RightButton);
    QCOMPARE(run.dialogs.questions.back(), std::string("确实要删除未勾选的2个计划吗？"));
    QCOMPARE(readPlanNames(run.folder.planFile()).size(), size_t{3});
    QVERIFY(run.frame()->isVisible());
    run.clickListEntry(1, Qt::RightButton);
    // What survives is the checked plan, in the file as well as in the list.
    QVERIFY(readPlanNames(run.folder.planFile()) == std::vector<std::string>{"◎和值→5"});
    QCOMPARE(run.list()->model()->rowCount(), 1);
    QCOMPARE(run.cues().back(), std::string("ok"));
  }

  // A slip click empties the table while a viewed plan is still current in
  // the list: an edit then is refused instead of overwriting that plan.
  void anEditWithoutAStoredPlanIsRefused() {
    PlanWindow run;
    QVERIFY(run.startAndShow());
    run.openPanel();
    run.makePlan(kStraightSlip, "5");
    run.clickListEntry(0);
    // The whole file is compared at the end, so a change to any part of the stored plan would
    // show.
    const std::string before = readWholeFile(run.folder.planFile());
    run.viewSlip();
    run.dialogs.prompts.clear();
    run.player.cues.clear();
    // After the slip click the table still has one blank row, so there is a cell to hit. The
    // refusal has to come before the input box opens, hence no prompt.
    run.doubleClickTable(0, 1);
    QVERIFY(run.dialogs.prompts.empty());
    QCOMPARE(run.dialogs.messages.back(), std::string(kNoPlanToEditMessage));
    QVERIFY(run.cues() == std::vector<std::string>{"error"});
    QCOMPARE(readWholeFile(run.folder.planFile()), before);
  }

  // Answers that are no issue or no date are refused with a message and
  // nothing is stored.
  void nonsenseIssuesAndDatesAreRefused() {
    PlanWindow run;
    QVERIFY(run.startAndShow());
    run.openPanel();
    run.makePlan(kStraightSlip, "6");
    run.clickListEntry(0);
    const std::string before = readWholeFile(run.folder.planFile());
    // Date and background of the first row are both kept, because a date edit changes the text and
    // recolours the rows.
    const QString firstDate = run.cell(0, 0);
    const QBrush firstBackground =
        run.table()->model()->index(0, 2).data(Qt::BackgroundRole).value<QBrush>();

    run.player.cues.clear();
    // One answer for each of the four double clicks below: seven letters that pass the length
    // check for an issue, letters in the shape of a date, a day February does not have, and a
    // cancelled box.
    run.dialogs.inputAnswers = {std::string("abcdefg"), std::string("abcd-ef-gh"),
                                std::string("2026-02-30"), std::nullopt};
    run.doubleClickTable(1, 1);
    QCOMPARE(run.dialogs.messages.back(), std::string(kBadIssueAnswerMessage));
    QCOMPARE(run.cell(1, 1), q("2026061"));
    // A later row is checked too, since an accepted issue would have renumbered everything below
    // row 1.
    QCOMPARE(run.cell(5, 1), q("2026065"));
    run.doubleClickTable(1, 0);
    QCOMPARE(run.dialogs.messages.back(), std::string(kBadDateAnswerMessage));
    run.doubleClickTable(1, 0);
    // One message for each of the three refused answers; the cancelled box that follows must not
    // add a fourth.
    QCOMPARE(run.dialogs.messages.size(), size_t{3});
    QVERIFY(run.cues() == (std::vector<std::string>{"error", "error", "error"}));
    // A cancelled box says nothing.
    run.doubleClickTable(1, 0);
    QCOMPARE(run.dialogs.messages.size(), size_t{3});
    QCOMPARE(run.cell(0, 0), firstDate);
    QCOMPARE(run.table()->model()->index(0, 2).data(Qt::BackgroundRole).value<QBrush>(),
             firstBackground);
    QCOMPARE(readWholeFile(run.folder.planFile()), before);
  }

  // Plan names drop the issue: making the plan of the next issue's slip
  // would replace the stored one, so the window asks (default 否).
  void makingAsksBeforeReplacingThePlanOfAnotherIssue() {
    PlanWindow run;
    QVERIFY(run.startAndShow());
    run.openPanel();
    run.makePlan(kStraightSlip, "5");
    run.makePlan(kStraightSlip, "6");  // the same slip: remade without a question
    QVERIFY(run.dialogs.questions.empty());
    const std::string before = readWholeFile(run.folder.planFile());

    run.makePlan("2026061期●和值→12", "7");
    // No answer is queued for this question, and the outcome is a no: the file keeps its bytes and
    // the list its single entry.
    QCOMPARE(run.dialogs.questions, std::vector<std::string>{"计划“●和值→12”已存在，要替换吗？"});
    QCOMPARE(readWholeFile(run.folder.planFile()), before);
    QCOMPARE(run.list()->model()->rowCount(), 1);

    run.dialogs.confirmAnswers = {true};
    // The refused slip and its 7 issues are still loaded in the panel, so a second click on the
    // button is enough. It asks again, and this time the stored plan is replaced by one of 7 rows
    // starting at 2026061.
    QTest::mouseClick(run.button("Command8"), Qt::LeftButton);
    QCOMPARE(run.dialogs.questions.size(), size_t{2});
    QCOMPARE(run.stored("●和值→12")->rows.size(), size_t{7});
    QCOMPARE(run.stored("●和值→12")->rows[0][kPlanIssue], std::string("2026061"));
  }

  // "全部" with nothing checked, and the tip of "当前" once a slip click has
  // taken the viewed plan out of the table.
  void allWithoutChecksAndTheCurrentTipAfterASlipClick() {
    PlanWindow run;
    QVERIFY(run.startAndShow());
    run.openPanel();
    run.makePlan(kStraightSlip, "5");
    run.clickListEntry(0);
    QCOMPARE(run.button("Command2")->toolTip(), q("“●和值→12”计划按当前选择的各号码倍数进行投资"));
    run.player.cues.clear();
    // One plan is being viewed but none is checked. This button goes by the check marks alone, so
    // it refuses before a report file is written or a report window opens.
    QTest::mouseClick(run.button("Command1"), Qt::LeftButton);
    QCOMPARE(run.dialogs.messages.back(), std::string("请先勾选要购买的计划"));
    QVERIFY(run.cues() == std::vector<std::string>{"error"});
    QVERIFY(!std::filesystem::exists(run.folder.reportTextFile()));
    QVERIFY(run.window.reports().lastReportWindow() == nullptr);

    run.viewSlip("2026061期●和值→13", kStraightText);
    // The tip names a plan only while that plan is in the table; with a fresh slip it falls back
    // to the general wording.
    QCOMPARE(run.button("Command2")->toolTip(), q("按当前各号码投注倍数进行投注"));
  }

  // Edits one multiple in the number grid, orders the viewed plan with Command2, then orders the
  // checked plans with Command1, and finally repeats viewing and editing by keyboard. The edited
  // multiple of 5 carries through the first order and the sorting after it.
  void multiplesAreEditedInTheirCellAndOrdersAreShown() {
    PlanWindow run;
    QVERIFY(run.startAndShow());
    run.openPanel();
    run.makePlan(kStraightSlip, "5");
    run.makePlan("2026060期◎和值→5", "5");
    run.clickListEntry(0);

    QTableView* numbers = run.numbers();
    const QModelIndex cell = numbers->model()->index(1, 1);  // 129
    QTest::mouseClick(numbers->viewport(), Qt::LeftButton, {}, numbers->visualRect(cell).center());
    auto* box = run.child<QLineEdit>("Text2");
    QVERIFY(box->isVisible());
    // The edit box is laid exactly over the clicked cell and starts with the cell's value.
    QCOMPARE(box->geometry(), numbers->visualRect(cell));
    QCOMPARE(box->text(), q("1"));
    box->setText(q("5x"));
    QTest::keyClick(box, Qt::Key_Return);
    // A refused multiple leaves the box open for correction and the model unchanged.
    QCOMPARE(run.dialogs.messages.back(), std::string(kBadMultipleMessage));
    QVERIFY(box->isVisible());
    QCOMPARE(cell.data().toString(), q("1"));
    box->setText(q("5"));
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(box->isHidden());
    // A fresh index is fetched because a plain QModelIndex should not be relied on after its model
    // changes. The row is still 1 here: the edit alone does not sort the grid.
    QCOMPARE(numbers->model()->index(1, 1).data().toString(), q("5"));

    QTest::mouseClick(run.button("Command2"), Qt::LeftButton);
    const std::string order = readWholeFile(run.folder.reportTextFile());
    QVERIFY(
        order.starts_with("购买彩种：中国福利彩票3D\r\n购买期号：第2026060期\r\n"
                          "开奖日期：2026年03月01日\r\n投注形式：●直选\r\n"
                          "号码倍数：129  5倍×2元/倍= 10 元\r\n"));
    // 129 costs 5 × 2 = 10 yuan and the other two numbers 2 yuan each, 14 in all.
    QVERIFY(order.find("本期投资：14 元\r\n委托时间：2026/3/1") != std::string::npos);
    QVERIFY(std::filesystem::exists(run.folder.reportRtfFile()));
    QVERIFY(run.desktop.documents.empty());  // shown in the program's own window
    QVERIFY(run.window.reports().lastReportWindow() != nullptr);
    QVERIFY(run.window.reports().lastReportWindow()->isVisible());
    // Ordering moved 129 with its multiple of 5 from row 1 to the top.
    QCOMPARE(numbers->model()->index(0, 0).data().toString(), q("129"));  // sorted by multiple

    // "全部" orders every checked plan, numbered by its place in the list.
    for (int row : {0, 1}) {
      run.list()->model()->setData(run.list()->model()->index(row, 0), Qt::Checked,
                                   Qt::CheckStateRole);
    }
    QWidget* first = run.window.reports().lastReportWindow();
    QTest::mouseClick(run.button("Command1"), Qt::LeftButton);
    const std::string all = readWholeFile(run.folder.reportTextFile());
    QVERIFY(all.starts_with("【第1单】\r\n"));
    QVERIFY(all.find("【第2单】\r\n购买彩种：中国福利彩票3D\r\n计划名称：◎和值→5\r\n") !=
            std::string::npos);
    // Two plans of three numbers at multiple 1 come to 2 × 3 × 2 = 12 yuan. The 5 typed into the
    // grid does not count here, or the first plan alone would cost 14.
    QVERIFY(all.find("€合计投资：12元") != std::string::npos);
    QVERIFY(run.window.reports().lastReportWindow() != first);
    QVERIFY(run.window.reports().lastReportWindow()->isVisible());
    // Has to be set before the click: the recording desktop then notes the RTF report as opened,
    // where the list of documents was empty until now.
    run.desktop.documentViewerExists = true;
    QTest::mouseClick(run.window.reports().lastReportWindow()->findChild<QPushButton*>(
                          QStringLiteral("reportOpenElsewhere")),
                      Qt::LeftButton);
    QCOMPARE(run.desktop.documents, std::vector<std::filesystem::path>{run.folder.reportRtfFile()});
    QCOMPARE(run.list()->currentIndex().row(), 1);  // the last plan stays loaded

    // Enter does what the mouse does.
    run.list()->setCurrentIndex(run.list()->model()->index(1, 0));
    QTest::keyClick(run.list(), Qt::Key_Return);
    QCOMPARE(run.button("Command2")->toolTip(), q("“◎和值→5”计划按当前选择的各号码倍数进行投资"));
    numbers->setCurrentIndex(numbers->model()->index(2, 1));
    QTest::keyClick(numbers, Qt::Key_Return);
    QVERIFY(box->isVisible());
    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(box->isHidden());
  }
};

QTEST_MAIN(PlanEditingWindowTest)
#include "plan_editing_window_test.moc"
