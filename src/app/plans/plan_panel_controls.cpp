#include "app/plans/plan_panel_controls.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>

#include "app/feature_services.h"
#include "app/floating_panel.h"
#include "app/plans/plan_list_model.h"
#include "app/plans/plan_numbers_model.h"
#include "app/plans/plan_panel_arranger.h"
#include "app/plans/plan_table_model.h"
#include "plans/plan_panel.h"
#include "plans/plan_record.h"
#include "view/cell_look.h"
#include "view/fonts.h"
#include "view/number_column_fitter.h"

namespace tolvane {

namespace {

QString qs(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

constexpr int kGridRowHeight = 255;

QLabel* caption(const char* text, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

// A check box's caption in white on the panel's red. A style sheet colour
// would also be the colour of the tick, white on the white box: a checked
// box would look empty, as if disabled.
void whiteCaption(QCheckBox* box) {
  QPalette palette = box->palette();
  palette.setColor(QPalette::WindowText, Qt::white);
  box->setPalette(palette);
}

void setUpGrid(QTableView* grid, const TwipScale& scale, int rowHeightTwips) {
  grid->verticalHeader()->hide();
  // Fixed heights let a plan of thousands of issues be shown at once.
  grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->verticalHeader()->setDefaultSectionSize(scale.toPixels(rowHeightTwips));
  grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->horizontalHeader()->setHighlightSections(false);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid->setContextMenuPolicy(Qt::NoContextMenu);
  grid->setWordWrap(false);
  // Tab leaves the grid for the next control, as everywhere else in the
  // panel: walking the cells with it would trap a keyboard user in the grid.
  grid->setTabKeyNavigation(false);
}

}  // namespace

void PlanParameterFrame::mousePressEvent(QMouseEvent* event) { event->accept(); }

void PlanParameterFrame::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

void PlanParameterFrame::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() != Qt::RightButton) return;
  // The blank area and the captions close the panel; a button that passed
  // its right click on does not.
  QWidget* under = childAt(event->position().toPoint());
  if (under == nullptr || qobject_cast<QLabel*>(under) != nullptr) emit rightReleased();
}

PlanPanelControls buildPlanPanelControls(ControlLayout& layout, FloatingPanel* frame,
                                         PlanListModel& listModel, PlanTableModel& tableModel,
                                         PlanNumbersModel& numbersModel) {
  frame->setAccessibleName(QString::fromUtf8("投资计划面板"));
  const TwipScale scale = layout.twipScale();
  PlanPanelControls controls;

  controls.list = new QListView(frame);
  controls.list->setObjectName(QStringLiteral("Listjh"));
  controls.list->setAccessibleName(QString::fromUtf8("投资计划列表"));
  controls.list->setModel(&listModel);
  controls.list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  controls.list->setSelectionMode(QAbstractItemView::SingleSelection);
  controls.list->setContextMenuPolicy(Qt::NoContextMenu);
  // A long plan name (an item, "→" and its pattern) that the list cuts
  // shows whole as its tool tip.
  controls.list->setItemDelegate(new CellLookDelegate(controls.list));
  layout.setDesignedTip(
      controls.list, QString::fromUtf8("你的投资计划列表，点击查看详细内容，右击删除未勾选的计划"));

  controls.numbers = new QTableView(frame);
  controls.numbers->setObjectName(QStringLiteral("tzhm"));
  controls.numbers->setAccessibleName(QString::fromUtf8("投注号码及倍数"));
  controls.numbers->setModel(&numbersModel);
  setUpGrid(controls.numbers, scale, 330);
  for (int column = 0; column < 2; ++column) {
    controls.numbers->setColumnWidth(column,
                                     scale.toPixels(PlanNumbersModel::columnWidthTwips(column)));
  }
  // A five-digit multiple shows whole, as in the plan table.
  new NumberColumnFitter(controls.numbers, {1});

  // The multiple of a number is typed into a box laid over its cell.
  controls.multipleBox = new QLineEdit(controls.numbers->viewport());
  controls.multipleBox->setObjectName(QStringLiteral("Text2"));
  controls.multipleBox->setAccessibleName(QString::fromUtf8("号码倍数，回车确认"));
  controls.multipleBox->setAlignment(Qt::AlignCenter);
  controls.multipleBox->setFont(boldChineseFont(12));
  controls.multipleBox->hide();

  controls.table = new QTableView(frame);
  controls.table->setObjectName(QStringLiteral("syjh"));
  controls.table->setAccessibleName(QString::fromUtf8("投资计划表"));
  controls.table->setModel(&tableModel);
  setUpGrid(controls.table, scale, kGridRowHeight);
  controls.table->setItemDelegate(new CellLookDelegate(controls.table, Qt::ElideRight));
  controls.table->setStyleSheet(
      QStringLiteral("QTableView#syjh { background-color: white; gridline-color: #C0C0C0; }"
                     "QTableView#syjh::item { padding: 0px; }"));
  // The grid's own smaller font lets a date fit its 1160 twips, as in the
  // history grid.
  QFont gridFont = windowFont();
  gridFont.setPointSizeF(9);
  controls.table->setFont(gridFont);
  for (int column = 0; column < static_cast<int>(kPlanColumnCount); ++column) {
    controls.table->setColumnWidth(column,
                                   scale.toPixels(PlanTableModel::columnWidthTwips(column)));
  }
  // A five-digit multiple and the sums it brings show whole.
  std::vector<int> numberColumns;
  for (size_t column = kPlanMultiple; column < kPlanColumnCount; ++column) {
    numberColumns.push_back(static_cast<int>(column));
  }
  new NumberColumnFitter(controls.table, std::move(numberColumns));
  layout.setDesignedTip(controls.table,
                        QString::fromUtf8("双击日期、期号列调整日期、期号，右击关闭"));

  controls.parameters = new PlanParameterFrame(QString::fromUtf8("计划参数"), frame);
  controls.parameters->setObjectName(QStringLiteral("Frame2"));
  controls.parameters->setAccessibleName(QString::fromUtf8("计划参数"));
  controls.parameters->setStyleSheet(QStringLiteral(
      "QGroupBox#Frame2 { color: white; border: 1px solid #FFC0C0; margin-top: 1.2em; }"
      "QGroupBox#Frame2::title { subcontrol-origin: margin; left: 8px; padding: 0 4px; }"
      "QGroupBox#Frame2 QLabel { color: white; }"));
  layout.setDesignedTip(controls.parameters, QString::fromUtf8("右击空白区域关闭"));

  // Each parameter is a caption (or check box) and its field; the arranger
  // lays them out in rows, four or two to a row as the panel's width allows.
  std::vector<PlanParameterCell> cells;
  const auto field = [&](size_t index) {
    auto* edit = new QLineEdit(qs(PlanParameters{}.texts[index]), controls.parameters);
    edit->setObjectName(QStringLiteral("Text1_%1").arg(index));
    edit->setMaximumWidth(scale.toPixels(1200));
    controls.fields[index] = edit;
    return edit;
  };
  const auto labelled = [&](const char* text, size_t index) {
    QLabel* label = caption(text, controls.parameters);
    QLineEdit* edit = field(index);
    label->setBuddy(edit);
    edit->setAccessibleName(QString::fromUtf8(text));
    cells.push_back({label, edit});
  };
  const auto checked = [&](const char* text, size_t check, size_t index) {
    auto* box = new QCheckBox(QString::fromUtf8(text), controls.parameters);
    whiteCaption(box);
    box->setObjectName(QStringLiteral("Check2_%1").arg(check));
    box->setAccessibleName(QString::fromUtf8(text));
    controls.checks[check] = box;
    QLineEdit* edit = field(index);
    edit->setAccessibleName(QString::fromUtf8(text) + QString::fromUtf8(" 数值"));
    cells.push_back({box, edit});
  };
  labelled("投资(注)", kFieldBetCount);
  labelled("每注金额(元)", kFieldPrice);
  labelled("每注奖金(元)", kFieldPrize);
  labelled("计划期数(期)", kFieldIssueCount);
  labelled("起始倍数(倍)", kFieldFirstMultiple);
  labelled("递增倍数(倍)", kFieldStep);
  labelled("起始期号", kFieldFirstIssue);
  // Created here, after the fields above, so that Tab reaches it after the
  // targets below, as it always has; it is laid out beside "起始期号".
  const size_t appendCell = cells.size();
  cells.emplace_back();
  checked("回报率%>=", 0, kFieldReturnRate);
  checked("纯利润(元)", 2, kFieldNetProfit);
  checked("每期赚(元)", 1, kFieldPerIssue);
  controls.checks[0]->setChecked(true);
  controls.checks[3] = new QCheckBox(QString::fromUtf8("追加计划"), controls.parameters);
  whiteCaption(controls.checks[3]);
  controls.checks[3]->setObjectName(QStringLiteral("Check2_3"));
  controls.checks[3]->setAccessibleName(QString::fromUtf8("追加计划"));
  cells[appendCell] = {controls.checks[3], nullptr};

  const auto button = [&](const char* text, const char* name) {
    auto* push = new QPushButton(QString::fromUtf8(text), controls.parameters);
    push->setObjectName(QString::fromLatin1(name));
    push->setAccessibleName(QString::fromUtf8(text));
    push->setEnabled(false);
    // Enter on a focused button presses it, as Space does.
    push->setAutoDefault(true);
    return push;
  };
  controls.make = button("制作", "Command8");
  controls.make->setToolTip(QString::fromUtf8("按以上参数为点击的投注单制作投资计划"));
  controls.currentOrder = button("当前", "Command2");
  controls.currentOrder->setToolTip(qs(kDefaultCurrentOrderToolTip));
  controls.allOrder = button("全部", "Command1");
  controls.allOrder->setToolTip(qs(kAllOrderToolTip));
  auto* orderCaption = new QLabel(QString::fromUtf8("购买单："), controls.parameters);
  new PlanPanelArranger(*frame, controls, std::move(cells), *orderCaption, scale);
  return controls;
}

FloatingPanel* createPlanPanelFrame(ControlLayout& layout) {
  FloatingPanel* frame = createColouredPanel(layout, QStringLiteral("Framejh"),
                                             QStringLiteral("#C00000"), 5160, 2670, 15045, 7545);
  layout.setDesignedTip(frame, qs("点击空白区域可拖动窗口，右击关闭"));
  const TwipScale scale = layout.twipScale();
  auto* title = new QLabel(qs("投资计划　（按住此处拖动）"), frame);
  title->setObjectName(QStringLiteral("FramejhTitle"));
  title->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
  // Presses go through to the panel: the strip is where it is grabbed.
  title->setAttribute(Qt::WA_TransparentForMouseEvents);
  title->setGeometry(scale.toPixels(120, 0, 6000, 360));  // the strip above the lists
  frame->addCloseButton(qs("投资计划面板"), scale.toPixels(300), scale.toPixels(30));
  return frame;
}

}  // namespace tolvane
