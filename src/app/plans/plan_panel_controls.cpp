#include "app/plans/plan_panel_controls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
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

// Places in twips inside Framejh (15045 x 7545). A title strip across the
// top is the panel's own background: it shows where to grab the panel and
// holds its close button.
constexpr int kMargin = 120;
constexpr int kTitleHeight = 360;
constexpr int kLeftWidth = 2835;
constexpr int kListHeight = 3120;
constexpr int kRightLeft = kMargin + kLeftWidth + kMargin;
constexpr int kRightWidth = 15045 - kRightLeft - kMargin;
constexpr int kTableHeight = 4020;
constexpr int kParametersTop = kTitleHeight + kTableHeight + kMargin;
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
  layout.setDesignedTip(
      controls.list, QString::fromUtf8("你的投资计划列表，点击查看详细内容，右击删除未勾选的计划"));
  controls.list->setGeometry(scale.toPixels(kMargin, kTitleHeight, kLeftWidth, kListHeight));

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
  controls.numbers->setGeometry(scale.toPixels(kMargin, kTitleHeight + kListHeight + kMargin,
                                               kLeftWidth,
                                               7545 - kTitleHeight - 2 * kMargin - kListHeight));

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
  controls.table->setGeometry(scale.toPixels(kRightLeft, kTitleHeight, kRightWidth, kTableHeight));

  controls.parameters = new PlanParameterFrame(QString::fromUtf8("计划参数"), frame);
  controls.parameters->setObjectName(QStringLiteral("Frame2"));
  controls.parameters->setAccessibleName(QString::fromUtf8("计划参数"));
  controls.parameters->setStyleSheet(QStringLiteral(
      "QGroupBox#Frame2 { color: white; border: 1px solid #FFC0C0; margin-top: 1.2em; }"
      "QGroupBox#Frame2::title { subcontrol-origin: margin; left: 8px; padding: 0 4px; }"
      "QGroupBox#Frame2 QLabel { color: white; }"));
  layout.setDesignedTip(controls.parameters, QString::fromUtf8("右击空白区域关闭"));
  controls.parameters->setGeometry(
      scale.toPixels(kRightLeft, kParametersTop, kRightWidth, 7545 - kParametersTop - kMargin));

  auto* grid = new QGridLayout(controls.parameters);
  grid->setContentsMargins(scale.toPixels(120), scale.toPixels(150), scale.toPixels(120),
                           scale.toPixels(90));
  grid->setHorizontalSpacing(scale.toPixels(90));
  grid->setVerticalSpacing(scale.toPixels(60));
  const auto field = [&](size_t index) {
    auto* edit = new QLineEdit(qs(PlanParameters{}.texts[index]), controls.parameters);
    edit->setObjectName(QStringLiteral("Text1_%1").arg(index));
    edit->setMaximumWidth(scale.toPixels(1200));
    controls.fields[index] = edit;
    return edit;
  };
  const auto labelled = [&](int row, int column, const char* text, size_t index) {
    QLabel* label = caption(text, controls.parameters);
    QLineEdit* edit = field(index);
    label->setBuddy(edit);
    edit->setAccessibleName(QString::fromUtf8(text));
    grid->addWidget(label, row, column * 2);
    grid->addWidget(edit, row, column * 2 + 1);
  };
  const auto checked = [&](int row, int column, const char* text, size_t check, size_t index) {
    auto* box = new QCheckBox(QString::fromUtf8(text), controls.parameters);
    whiteCaption(box);
    box->setObjectName(QStringLiteral("Check2_%1").arg(check));
    box->setAccessibleName(QString::fromUtf8(text));
    controls.checks[check] = box;
    QLineEdit* edit = field(index);
    edit->setAccessibleName(QString::fromUtf8(text) + QString::fromUtf8(" 数值"));
    grid->addWidget(box, row, column * 2, Qt::AlignRight);
    grid->addWidget(edit, row, column * 2 + 1);
  };
  labelled(0, 0, "投资(注)", kFieldBetCount);
  labelled(0, 1, "每注金额(元)", kFieldPrice);
  labelled(0, 2, "每注奖金(元)", kFieldPrize);
  labelled(0, 3, "计划期数(期)", kFieldIssueCount);
  labelled(1, 0, "起始倍数(倍)", kFieldFirstMultiple);
  labelled(1, 1, "递增倍数(倍)", kFieldStep);
  labelled(1, 2, "起始期号", kFieldFirstIssue);
  checked(2, 0, "回报率%>=", 0, kFieldReturnRate);
  checked(2, 1, "纯利润(元)", 2, kFieldNetProfit);
  checked(2, 2, "每期赚(元)", 1, kFieldPerIssue);
  controls.checks[0]->setChecked(true);
  controls.checks[3] = new QCheckBox(QString::fromUtf8("追加计划"), controls.parameters);
  whiteCaption(controls.checks[3]);
  controls.checks[3]->setObjectName(QStringLiteral("Check2_3"));
  controls.checks[3]->setAccessibleName(QString::fromUtf8("追加计划"));
  grid->addWidget(controls.checks[3], 1, 6, 1, 2);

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
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(controls.make);
  buttons->addSpacing(scale.toPixels(240));
  buttons->addWidget(new QLabel(QString::fromUtf8("购买单："), controls.parameters));
  buttons->addWidget(controls.currentOrder);
  buttons->addWidget(controls.allOrder);
  grid->addLayout(buttons, 3, 0, 1, 8);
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
  title->setGeometry(scale.toPixels(kMargin, 0, 6000, kTitleHeight));
  frame->addCloseButton(qs("投资计划面板"), scale.toPixels(300), scale.toPixels(30));
  return frame;
}

}  // namespace tolvane
