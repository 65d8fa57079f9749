// The plan panel Framejh in the real window: opening, the slip hand-off,
// making, viewing, editing, deleting and the purchase orders.
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <functional>

#include "app/floating_panel.h"
#include "app/main_window.h"
#include "app/plans/plan_panel_feature.h"
#include "files/ini_store.h"
#include "files/text_file.h"
#include "history/history_file.h"
#include "plans/plan_file.h"
#include "plans/plan_recolour.h"
#include "support/draw_generator.h"
#include "support/temp_folder.h"
#include "test_doubles.h"
#include "window_fixture.h"

using namespace tolvane;
using tolvane::testing::RecordingDesktop;
using tolvane::testing::RecordingPlayer;
using tolvane::testing::ScriptedDialogs;

namespace {

constexpr CalendarDate kToday{2026, 3, 1};

QString q(const char* utf8) { return QString::fromUtf8(utf8); }

// A slip file's text as the slip viewer hands it over.
std::string slipText(int count, const std::string& numbers) {
  return "中国福利彩票3D投注单\r\n==============================\r\n投注彩种：中国福利彩票3D\r\n"
         "投注期号：第2026060期\r\n投注项目：●和值→12\r\n投注方式：直选\r\n"
         "投注金额：" +
         std::to_string(count) +
         "注×2元/注=6元\r\n投单制作：x\r\n技术支持：中国福利彩票3DTolvane\r\n"
         "制单时间：2026/3/1\r\n==============================\r\n" +
         numbers + "\r\n\r\n";
}

const std::string kStraightSlip = "2026060期●和值→12";
const std::string kStraightText = slipText(3, "129 039 138");

struct PlanWindow {
  PlanWindow() : folder(temp.path()), window(folder, dialogs, player) {
    folder.createDataFolders();
    std::filesystem::create_directories(folder.cpdataFolder());
    writeTextFileAtomically(folder.historyFile(), tolvane::testing::historyFileText(
                                                      tolvane::testing::generateHistory(5, 40)));
    writeIniValue(kUserSection, kUserKey, "李四", folder.userFile());
    window.setDesktop(desktop);
    feature()->setToday([] { return kToday; });
  }

  bool startAndShow() {
    if (!window.start()) return false;
    window.showStarted();
    player.cues.clear();
    return true;
  }

  PlanPanelFeature* feature() {
    return window.findChild<PlanPanelFeature*>(QStringLiteral("planPanelFeature"));
  }

  template <typename T>
  T* child(const char* name) {
    return tolvane::testing::findControl<T>(window, name);
  }
  QWidget* frame() { return child<QWidget>("Framejh"); }
  QListView* list() { return child<QListView>("Listjh"); }
  QTableView* table() { return child<QTableView>("syjh"); }
  QTableView* numbers() { return child<QTableView>("tzhm"); }
  QPushButton* button(const char* name) { return child<QPushButton>(name); }
  QLineEdit* field(int index) {
    return child<QLineEdit>(QStringLiteral("Text1_%1").arg(index).toLatin1().constData());
  }
  QString cell(int row, int column) {
    return table()->model()->index(row, column).data().toString();
  }

  void openPanel() { window.runCommand(Command::InvestmentPlans); }
  void viewSlip(const std::string& name = kStraightSlip, const std::string& text = kStraightText) {
    emit window.slipViewed(QString::fromStdString(name), QString::fromStdString(text));
  }
  void clickListEntry(int row, Qt::MouseButton button = Qt::LeftButton) {
    QListView* view = list();
    QTest::mouseClick(view->viewport(), button, {},
                      view->visualRect(view->model()->index(row, 0)).center());
    QCoreApplication::processEvents();
  }
  void doubleClickTable(int row, int column) {
    QTableView* view = table();
    const QModelIndex index = view->model()->index(row, column);
    view->scrollTo(index);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    QCoreApplication::processEvents();
  }
  // Makes the plan of a slip through the panel, as a user does.
  void makePlan(const std::string& slip, const char* issues = "60") {
    viewSlip(slip, kStraightText);
    field(2)->setText(QString::fromUtf8(issues));
    QTest::mouseClick(button("Command8"), Qt::LeftButton);
  }
  // The cues played, without the layout's "3" that a pending resize of the
  // window may add at any time.
  std::vector<std::string> cues() const {
    std::vector<std::string> played;
    for (const auto& cue : player.cues) {
      if (cue != "3") played.push_back(cue);
    }
    return played;
  }
  std::optional<PlanRecord> stored(const std::string& name) {
    return loadPlan(folder.planFile(), name);
  }

  tolvane::testing::TempFolder temp;
  ProgramFolder folder;
  ScriptedDialogs dialogs;
  RecordingPlayer player;
  RecordingDesktop desktop;
  MainWindow window;
};

}  // namespace

class PlanPanelWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void theCommandOpensThePanelWithTheStoredPlans() {
    PlanWindow run;
    PlanRecord record;
    record.rows = {{"2026-03-01", "2026060", "1"}};
    QVERIFY(storePlan(run.folder.planFile(), "●甲→1", record));
    QVERIFY(storePlan(run.folder.planFile(), "◎乙→2", record));
    QVERIFY(run.startAndShow());

    // Menu, context menu and tool bar all reach it.
    QVERIFY(run.window.commandEnabled(Command::InvestmentPlans));
    QVERIFY(run.frame()->isHidden());
    QAction* toolButton = nullptr;
    for (QAction* action : run.child<QToolBar>("Toolbar1")->actions()) {
      if (action->text() == q("投资")) toolButton = action;
    }
    QVERIFY(toolButton != nullptr && toolButton->isEnabled());
    toolButton->trigger();
    QVERIFY(run.frame()->isVisible());
    QCOMPARE(run.list()->model()->rowCount(), 2);
    QCOMPARE(run.list()->model()->index(1, 0).data().toString(), q("◎乙→2"));
    QCOMPARE(run.list()->model()->index(0, 0).data(Qt::CheckStateRole).toInt(),
             static_cast<int>(Qt::Unchecked));

    // Nothing can be made or ordered before a slip is clicked or a plan viewed.
    QVERIFY(!run.button("Command8")->isEnabled());
    QVERIFY(!run.button("Command2")->isEnabled());
    QVERIFY(!run.button("Command1")->isEnabled());
    QCOMPARE(run.field(0)->text(), q("16"));
    QCOMPARE(run.field(9)->text(), q("2"));
    QVERIFY(run.child<QCheckBox>("Check2_0")->isChecked());
    QCOMPARE(run.child<QGroupBox>("Frame2")->title(), q("计划参数"));

    const TwipScale scale = run.window.twipScale();
    QCOMPARE(run.table()->model()->columnCount(), 9);
    QCOMPARE(run.table()->model()->headerData(7, Qt::Horizontal).toString(), q("截止当期纯利"));
    QCOMPARE(run.table()->columnWidth(0), scale.toPixels(1160));
    QCOMPARE(run.table()->columnWidth(8), scale.toPixels(1300));
    QCOMPARE(run.numbers()->model()->headerData(0, Qt::Horizontal).toString(), q("号 码"));
    QCOMPARE(run.numbers()->columnWidth(1), scale.toPixels(700));
    QVERIFY(run.frame()->rect().contains(run.table()->geometry()));

    // The tips switch empties the tips of the table, list and frame only.
    QCOMPARE(run.table()->toolTip(), q("双击日期、期号列调整日期、期号，右击关闭"));
    run.child<QCheckBox>("Check3")->setChecked(true);
    QVERIFY(run.table()->toolTip().isEmpty());
    QVERIFY(run.list()->toolTip().isEmpty());
    QVERIFY(run.child<QWidget>("Frame2")->toolTip().isEmpty());
    QCOMPARE(run.button("Command1")->toolTip(), q("全部按勾选的计划倍数进行投资"));
    QCOMPARE(run.button("Command2")->toolTip(), q("按当前各号码投注倍数进行投注"));

    // The list is refilled from the file at every opening.
    std::filesystem::remove(run.folder.planFile());
    run.window.contextMenu()
        ->findChild<QMenu*>(QStringLiteral("tdczxm"))
        ->actions()
        .last()
        ->trigger();
    QCOMPARE(run.list()->model()->rowCount(), 0);
  }

  void aViewedSlipFillsTheShownPanelOnly() {
    PlanWindow run;
    QVERIFY(run.startAndShow());
    run.viewSlip();
    QVERIFY(!run.button("Command8")->isEnabled());  // hidden panel: nothing taken
    QCOMPARE(run.numbers()->model()->rowCount(), 0);

    run.openPanel();
    run.viewSlip();
    QCOMPARE(run.field(0)->text(), q("3"));
    QCOMPARE(run.field(1)->text(), q("1040"));
    QCOMPARE(run.field(6)->text(), q("2026060"));
    QAbstractItemModel* numbers = run.numbers()->model();
    QCOMPARE(numbers->rowCount(), 3);
    QCOMPARE(numbers->index(0, 0).data().toString(), q("039"));
    QCOMPARE(numbers->index(2, 0).data().toString(), q("138"));
    QCOMPARE(numbers->index(1, 1).data().toString(), q("1"));
    QCOMPARE(numbers->index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color(),
             QColor(0xFE, 0xEF, 0xFE));
    QCOMPARE(numbers->index(1, 0).data(Qt::ForegroundRole).value<QBrush>().color(),
             QColor(0xFF, 0, 0));
    QVERIFY(numbers->index(1, 0).data(Qt::FontRole).value<QFont>().bold());
    QCOMPARE(run.table()->model()->rowCount(), 1);
    QVERIFY(run.cell(0, 0).isEmpty());
    QVERIFY(run.button("Command8")->isEnabled());
    QVERIFY(!run.button("Command2")->isEnabled());

    // A group slip gets the group prize.
    run.viewSlip("2026060期◎和值→12", slipText(2, "039 129"));
    QCOMPARE(run.field(1)->text(), q("173"));
  }

  void makingChecksInOrderThenStoresListsAndShowsThePlan() {
    PlanWindow run;
    QVERIFY(run.startAndShow());
    run.openPanel();
    run.viewSlip();
    QPushButton* make = run.button("Command8");

    // Everything wrong at once; each step mends one field, and the next check
    // in order speaks.
    QCheckBox* append = run.child<QCheckBox>("Check2_3");
    append->setChecked(true);
    for (const auto& [index, text] : std::vector<std::pair<int, const char*>>{
             {0, "0"}, {5, ""}, {9, "abc"}, {2, "0"}, {1, "0"}}) {
      run.field(index)->setText(q(text));
    }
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
      QVERIFY(!std::filesystem::exists(run.folder.planFile()));
      QCOMPARE(run.table()->model()->rowCount(), 1);
      step.mend();
    }

    run.dialogs.messages.clear();
    run.player.cues.clear();
    QTest::mouseClick(make, Qt::LeftButton);
    QVERIFY(run.dialogs.messages.empty());
    QVERIFY(run.cues() == std::vector<std::string>{"ok"});
    QVERIFY(!make->isEnabled());
    QCOMPARE(run.table()->model()->rowCount(), 60);
    QCOMPARE(run.cell(0, 0), q("2026-03-01"));
    QCOMPARE(run.cell(0, 1), q("2026060"));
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
    QVERIFY(stored->numbers == (std::vector<std::string>{"039", "129", "138"}));
    QCOMPARE(run.list()->model()->rowCount(), 1);
    QCOMPARE(run.list()->currentIndex().row(), 0);  // the made plan is current

    // Appending continues the stored plan of the same slip.
    run.viewSlip();
    run.child<QCheckBox>("Check2_3")->setChecked(true);
    run.field(2)->setText(q("5"));
    QTest::mouseClick(make, Qt::LeftButton);
    QCOMPARE(run.cues().back(), std::string("ok"));
    QCOMPARE(run.table()->model()->rowCount(), 65);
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
    QCOMPARE(run.table()->model()->rowCount(), 1);
    QVERIFY(run.cell(0, 0).isEmpty());
    QVERIFY(run.button("Command8")->isEnabled());  // to try again once the disk is put right
    run.dialogs.prompts.clear();
    run.doubleClickTable(0, 1);
    QVERIFY(run.dialogs.prompts.empty());
  }

  void viewingEditingAndDeletingPlans() {
    PlanWindow run;
    QVERIFY(run.startAndShow());
    run.openPanel();
    run.makePlan(kStraightSlip, "12");
    run.makePlan("2026060期◎和值→5", "8");
    run.makePlan("2026060期◎跨度→1", "3");
    QCOMPARE(run.list()->model()->rowCount(), 3);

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
    run.doubleClickTable(4, 1);
    QCOMPARE(run.dialogs.prompts.back(), std::string("请输入调整后的期号"));
    QCOMPARE(run.dialogs.inputTitles.back(), std::string("请输入期号"));
    QCOMPARE(run.dialogs.inputDefaults.back(), std::string("2026064"));
    QCOMPARE(run.cell(4, 1), q("2026064"));
    run.doubleClickTable(4, 1);
    QCOMPARE(run.cell(3, 1), q("2026063"));
    QCOMPARE(run.cell(4, 1), q("2026100"));
    QCOMPARE(run.cell(11, 1), q("2026107"));
    QCOMPARE(run.stored("●和值→12")->rows[11][kPlanIssue], std::string("2026107"));
    QCOMPARE(run.cues().back(), std::string("ok"));

    // Dates: from the row on, one calendar day a row, then recoloured.
    run.dialogs.inputAnswers = {std::string("2026-02-27")};
    run.doubleClickTable(0, 0);
    QCOMPARE(run.dialogs.inputTitles.back(), std::string("请输入日期"));
    QCOMPARE(run.cell(0, 0), q("2026-02-27"));
    QCOMPARE(run.cell(2, 0), q("2026-03-01"));
    QCOMPARE(run.stored("●和值→12")->rows[1][kPlanDate], std::string("2026-02-28"));
    QCOMPARE(run.table()->model()->index(1, 2).data(Qt::BackgroundRole).value<QBrush>().color(),
             QColor(0xC0, 0xC0, 0xC0));
    // Other plans are untouched.
    QCOMPARE(run.stored("◎和值→5")->rows.size(), size_t{8});

    // Deleting: the question counts the unchecked plans; Cancel keeps them.
    run.list()->model()->setData(run.list()->model()->index(1, 0), Qt::Checked, Qt::CheckStateRole);
    run.dialogs.confirmAnswers = {false, true};
    run.clickListEntry(1, Qt::RightButton);
    QCOMPARE(run.dialogs.questions.back(), std::string("确实要删除未勾选的2个计划吗？"));
    QCOMPARE(readPlanNames(run.folder.planFile()).size(), size_t{3});
    QVERIFY(run.frame()->isVisible());
    run.clickListEntry(1, Qt::RightButton);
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
    const std::string before = readWholeFile(run.folder.planFile());
    run.viewSlip();
    run.dialogs.prompts.clear();
    run.player.cues.clear();
    run.doubleClickTable(0, 1);
    QVERIFY(run.dialogs.prompts.empty());
    QCOMPARE(run.dialogs.messages.back(), std::string(kNoPlanToEditMessage));
    QVERIFY(run.cues() == std::vector<std::string>{"error"});
    QCOMPARE(readWholeFile(run.folder.planFile()), before);
  }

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
    QCOMPARE(box->geometry(), numbers->visualRect(cell));
    QCOMPARE(box->text(), q("1"));
    box->setText(q("5x"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(run.dialogs.messages.back(), std::string(kBadMultipleMessage));
    QVERIFY(box->isVisible());
    QCOMPARE(cell.data().toString(), q("1"));
    box->setText(q("5"));
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(box->isHidden());
    QCOMPARE(numbers->model()->index(1, 1).data().toString(), q("5"));

    QTest::mouseClick(run.button("Command2"), Qt::LeftButton);
    const std::string order = readWholeFile(run.folder.reportTextFile());
    QVERIFY(
        order.starts_with("购买彩种：中国福利彩票3D\r\n购买期号：第2026060期\r\n"
                          "开奖日期：2026年03月01日\r\n投注形式：●直选\r\n"
                          "号码倍数：129  5倍×2元/倍= 10 元\r\n"));
    QVERIFY(order.find("本期投资：14 元\r\n委托时间：2026/3/1") != std::string::npos);
    QVERIFY(std::filesystem::exists(run.folder.reportRtfFile()));
    QCOMPARE(run.desktop.documents.back(), run.folder.reportRtfFile());
    QVERIFY(run.window.reports().lastReportWindow() != nullptr);
    QVERIFY(run.window.reports().lastReportWindow()->isVisible());
    QCOMPARE(numbers->model()->index(0, 0).data().toString(), q("129"));  // sorted by multiple

    // "全部" orders every checked plan, numbered by its place in the list.
    for (int row : {0, 1}) {
      run.list()->model()->setData(run.list()->model()->index(row, 0), Qt::Checked,
                                   Qt::CheckStateRole);
    }
    run.desktop.documentViewerExists = true;
    QTest::mouseClick(run.button("Command1"), Qt::LeftButton);
    const std::string all = readWholeFile(run.folder.reportTextFile());
    QVERIFY(all.starts_with("【第1单】\r\n"));
    QVERIFY(all.find("【第2单】\r\n购买彩种：中国福利彩票3D\r\n计划名称：◎和值→5\r\n") !=
            std::string::npos);
    QVERIFY(all.find("€合计投资：12元") != std::string::npos);
    QCOMPARE(run.desktop.documents.size(), size_t{2});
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

  void theRightButtonClosesThePanelAndTheLeftDragsIt() {
    PlanWindow run;
    QVERIFY(run.startAndShow());
    QWidget* frame = run.frame();

    run.openPanel();
    QTest::mouseClick(run.table()->viewport(), Qt::RightButton, {}, QPoint(20, 20));
    QVERIFY(frame->isHidden());

    run.openPanel();
    auto* parameters = run.child<QWidget>("Frame2");
    QTest::mousePress(parameters, Qt::RightButton, {}, QPoint(4, parameters->height() - 4));
    QVERIFY(frame->isVisible());  // the frame closes on the release
    QTest::mouseRelease(parameters, Qt::RightButton, {}, QPoint(4, parameters->height() - 4));
    QVERIFY(frame->isHidden());

    run.openPanel();
    QTest::mouseClick(run.list()->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    QVERIFY(frame->isVisible());  // the list's right button deletes instead
    QTest::mousePress(frame, Qt::RightButton, {}, QPoint(3, 3));
    QVERIFY(frame->isHidden());

    run.openPanel();
    const QPoint start = frame->pos();
    QTest::mousePress(frame, Qt::LeftButton, {}, QPoint(3, 3));
    QMouseEvent move(QEvent::MouseMove, QPointF(23, 13), frame->mapToGlobal(QPointF(23, 13)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame, &move);
    QTest::mouseRelease(frame, Qt::LeftButton, {}, QPoint(23, 13));
    QCOMPARE(frame->pos(), start + QPoint(20, 10));
    // A press on the parameter frame's blank area does not drag the panel.
    QTest::mousePress(parameters, Qt::LeftButton, {}, QPoint(4, parameters->height() - 4));
    QMouseEvent blankMove(QEvent::MouseMove, QPointF(40, 40),
                          parameters->mapToGlobal(QPointF(40, 40)), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(parameters, &blankMove);
    QCOMPARE(frame->pos(), start + QPoint(20, 10));
  }
};

QTEST_MAIN(PlanPanelWindowTest)
#include "plan_panel_window_test.moc"
