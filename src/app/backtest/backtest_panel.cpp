/*
 * Lets the user describe a backtest, runs it as a background task and shows the result as totals,
 * a table and two charts. planFromControls reads the controls into a plan, start hands that plan
 * and a copy of the history to the shared task runner, and finishRun takes the outcome back and
 * has showResult display it. running_ decides which controls are usable, through setRunning and
 * refreshFormControls. result_ owns the rows that the table model points to, so the model has to
 * let go of them before result_ is replaced.
 */
#include "app/backtest/backtest_panel.h"

#include "files/number_text.h"
#include "files/output_target.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <thread>

#include "app/backtest/backtest_chart.h"
#include "app/backtest/backtest_table_model.h"
#include "app/dialogs.h"
#include "app/feature_services.h"
#include "app/twips.h"
#include "backtest/backtest_report.h"
#include "backtest/backtest_settings.h"
#include "backtest/marked_items.h"
#include "stats/regrouping_settings.h"

namespace tolvane {
namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

// Returns the widget it was given, with its own type, so that creating, naming and storing it fit
// in one statement.
template <typename T>
T* named(T* widget, const char* name, const QString& accessible) {
  widget->setObjectName(QString::fromLatin1(name));
  widget->setAccessibleName(accessible);
  return widget;
}

// The range must be set before the value: a new QSpinBox only reaches 99, so a start value of 300
// would be cut to that.
QSpinBox* spinBox(const char* name, const QString& accessible, int low, int high, int value) {
  auto* box = named(new QSpinBox, name, accessible);
  box->setRange(low, high);
  box->setValue(value);
  return box;
}

}  // namespace

BacktestPanel::BacktestPanel(QWidget& window, const BacktestServices& services)
    : QDialog(&window),
      user_(services.user),
      history_(services.history),
      runner_(services.runner),
      folder_(services.folder),
      settings_(services.settings),
      grid_(services.grid),
      omissionCount_(services.omissionCount) {
  setObjectName(QStringLiteral("backtestPanel"));
  setWindowTitle(QStringLiteral("策略回测"));
  setAccessibleName(QStringLiteral("策略回测"));
  setModal(false);

  form_ = named(new QComboBox, "backtestForm", QStringLiteral("选号规则"));
  // The entries must stay in the order of SelectionForm's values, because showPlan and
  // planFromControls cast between the index and the enum.
  form_->addItems({QStringLiteral("勾选的组合形态"), QStringLiteral("欲出概率前K名"),
                   QStringLiteral("达到阈值的组合")});
  items_ = named(new QLabel, "backtestItems", QStringLiteral("勾选的组合形态"));
  items_->setWordWrap(true);
  takeFromGrid_ = named(new QPushButton(QStringLiteral("取自统计表")), "backtestTakeGrid",
                        QStringLiteral("取自统计表"));
  optimise_ = named(new QCheckBox(QStringLiteral("投单优选，容错范围")), "backtestOptimise",
                    QStringLiteral("投单优选"));
  optimiseRange_ = named(new QLineEdit, "backtestOptimiseRange", QStringLiteral("容错范围"));
  top_ = spinBox("backtestTop", QStringLiteral("前K名"), 1, kMostTopRows, 10);
  family_ = named(new QLineEdit, "backtestFamily", QStringLiteral("限定组合形态"));
  family_->setPlaceholderText(QStringLiteral("如 ●位码，空为全部"));
  column_ = named(new QComboBox, "backtestColumn", QStringLiteral("阈值列"));
  // showPlan and planFromControls treat index 0 as ThresholdColumn::Due and index 1 as
  // ThresholdColumn::Omission, so this order must not change alone.
  column_->addItems({QStringLiteral("欲出概率"), QStringLiteral("当前遗漏")});
  // The upper bound is repeated in showPlan, which clamps a stored minimum to it; the two have to
  // change together.
  minimum_ = spinBox("backtestMinimum", QStringLiteral("阈值"), 0, 1000000000, 1000);
  omission_ = spinBox("backtestT", QStringLiteral("欲出指数统计近几次遗漏"), -1000000, 1000000, 1);
  last_ = spinBox("backtestLast", QStringLiteral("回测最近期数"), 1, 100000, 300);
  from_ = named(new QLineEdit, "backtestFrom", QStringLiteral("起始期号"));
  to_ = named(new QLineEdit, "backtestTo", QStringLiteral("结束期号"));
  from_->setPlaceholderText(QStringLiteral("起始期号"));
  to_->setPlaceholderText(QStringLiteral("结束期号"));
  rangeNote_ = named(new QLabel, "backtestRangeNote", QStringLiteral("期号范围说明"));
  multiple_ = spinBox("backtestMultiple", QStringLiteral("倍数"), 1, 10000, 1);
  start_ = named(new QPushButton(QStringLiteral("开始")), "backtestStart", QStringLiteral("开始"));
  cancel_ =
      named(new QPushButton(QStringLiteral("取消")), "backtestCancel", QStringLiteral("取消"));
  export_ =
      named(new QPushButton(QStringLiteral("导出")), "backtestExport", QStringLiteral("导出"));
  progress_ = named(new QProgressBar, "backtestProgress", QStringLiteral("回测进度"));
  model_ = new BacktestTableModel(this);
  table_ = named(new QTableView, "backtestTable", QStringLiteral("回测结果"));
  table_->setModel(model_);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->verticalHeader()->setDefaultSectionSize(20);
  // No accessible name of its own: a screen reader reads the totals themselves.
  totals_ = new QLabel;
  totals_->setObjectName(QStringLiteral("backtestTotals"));
  totals_->setWordWrap(true);
  totals_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  netChart_ = new BacktestChart(QStringLiteral("累计净收益与随机选号期望"),
                                QStringLiteral("回测期数（第几期）"),
                                QStringLiteral("累计净收益（元）"), this);
  netChart_->setObjectName(QStringLiteral("backtestNetChart"));
  hitChart_ =
      new BacktestChart(QStringLiteral("每期中奖注数"), QStringLiteral("回测期数（第几期）"),
                        QStringLiteral("中奖注数（注）"), this);
  hitChart_->setObjectName(QStringLiteral("backtestHitChart"));

  auto* rule = new QGridLayout;
  rule->addWidget(new QLabel(QStringLiteral("选号规则")), 0, 0);
  rule->addWidget(form_, 0, 1);
  rule->addWidget(takeFromGrid_, 0, 2);
  rule->addWidget(items_, 1, 0, 1, 4);
  rule->addWidget(optimise_, 2, 0);
  rule->addWidget(optimiseRange_, 2, 1);
  rule->addWidget(new QLabel(QStringLiteral("前K名")), 3, 0);
  rule->addWidget(top_, 3, 1);
  rule->addWidget(new QLabel(QStringLiteral("限定形态")), 3, 2);
  rule->addWidget(family_, 3, 3);
  rule->addWidget(new QLabel(QStringLiteral("阈值")), 4, 0);
  rule->addWidget(column_, 4, 1);
  rule->addWidget(new QLabel(QStringLiteral("不小于")), 4, 2);
  rule->addWidget(minimum_, 4, 3);
  rule->addWidget(new QLabel(QStringLiteral("近几次遗漏 T")), 5, 0);
  rule->addWidget(omission_, 5, 1);
  rule->addWidget(new QLabel(QStringLiteral("倍数")), 5, 2);
  rule->addWidget(multiple_, 5, 3);
  rule->addWidget(new QLabel(QStringLiteral("最近期数")), 6, 0);
  rule->addWidget(last_, 6, 1);
  auto* range = new QHBoxLayout;
  range->addWidget(from_);
  range->addWidget(new QLabel(QStringLiteral("至")));
  range->addWidget(to_);
  rule->addLayout(range, 6, 2, 1, 2);
  rule->addWidget(rangeNote_, 7, 0, 1, 4);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(start_);
  buttons->addWidget(cancel_);
  buttons->addWidget(progress_, 1);
  buttons->addWidget(export_);

  auto* charts = new QHBoxLayout;
  charts->addWidget(netChart_);
  charts->addWidget(hitChart_);

  // A larger panel goes to the table first: it is what a player reads.
  auto* layout = new QVBoxLayout(this);
  // The controls made without a parent become children of the panel when their layouts join this
  // one, and are deleted with it.
  layout->addLayout(rule);
  layout->addLayout(buttons);
  layout->addWidget(totals_);
  layout->addWidget(table_, 3);
  layout->addLayout(charts, 1);
  table_->setMinimumHeight(120);
  netChart_->setMinimumHeight(120);
  hitChart_->setMinimumHeight(120);
  setSizeGripEnabled(true);
  resize(980, 760);
  // The size set just above stands only when no size is stored.
  restoreSize();

  progressTimer_ = new QTimer(this);
  progressTimer_->setInterval(50);
  // The job only writes numbers into the shared progress object, and this timer copies them to the
  // bar, so the job itself never touches a widget.
  connect(progressTimer_, &QTimer::timeout, this, [this] {
    if (!progressShared_) return;
    // The maximum is kept at 1 or more because a QProgressBar with a range of 0 to 0 shows a busy
    // animation instead of a position.
    progress_->setMaximum(static_cast<int>(std::max<size_t>(1, progressShared_->total.load())));
    progress_->setValue(static_cast<int>(progressShared_->done.load()));
  });
  connect(form_, &QComboBox::currentIndexChanged, this, [this] { refreshFormControls(); });
  connect(optimise_, &QCheckBox::toggled, this, [this] { refreshFormControls(); });
  connect(from_, &QLineEdit::textChanged, this, [this] { refreshFormControls(); });
  connect(to_, &QLineEdit::textChanged, this, [this] { refreshFormControls(); });
  connect(takeFromGrid_, &QPushButton::clicked, this, [this] { takeFromWindow(); });
  connect(start_, &QPushButton::clicked, this, &BacktestPanel::start);
  connect(cancel_, &QPushButton::clicked, this, &BacktestPanel::cancel);
  connect(export_, &QPushButton::clicked, this, &BacktestPanel::exportTable);

  // An unreadable stored plan gives way to the default one.
  showPlan(loadBacktestPlan(settings_).valueOr(BacktestPlan{}));
  totals_->setText(QStringLiteral("尚未回测。"));
  // This puts the buttons into their idle state: start is enabled, while cancel is off and export
  // waits for a result with rows.
  setRunning(false);
}

// The window's task runner goes before its children: by now a running job
// has been cancelled and waited for, and its finisher is never called.
BacktestPanel::~BacktestPanel() = default;

// Called when the panel is opened while idle and by the button 取自统计表. The omission count is taken
// over each time, even when no rows are marked.
void BacktestPanel::takeFromWindow() {
  // Without marked rows the items of the last plan stay.
  if (auto marked = markedItemNames(grid_); !marked.empty()) markedItems_ = std::move(marked);
  showItems();
  omission_->setValue(omissionCount_());
  // An empty range is filled with the full number of items, so five marked items give "5-5". A
  // range that is already there is kept.
  if (optimiseRange_->text().isEmpty() && !markedItems_.empty()) {
    const std::string k = wholeNumberText(static_cast<long long>(markedItems_.size()));
    optimiseRange_->setText(qs(k + "-" + k));
  }
}

void BacktestPanel::showItems() {
  std::string shown;
  for (const auto& name : markedItems_) shown += (shown.empty() ? "" : "、") + name;
  items_->setText(markedItems_.empty()
                      ? QStringLiteral("统计表中没有勾选的组合形态")
                      : qs("勾选的组合形态（" +
                           wholeNumberText(static_cast<long long>(markedItems_.size())) + "个）：" +
                           shown));
}

void BacktestPanel::showPlan(const BacktestPlan& plan) {
  markedItems_ = plan.rule.items;
  showItems();
  // The rule has to be set before the tick: while another rule is shown, ticking the box would
  // trigger refreshFormControls, which clears it again.
  form_->setCurrentIndex(static_cast<int>(plan.rule.form));
  optimise_->setChecked(plan.rule.optimise.has_value());
  if (plan.rule.optimise)
    optimiseRange_->setText(qs(wholeNumberText(plan.rule.optimise->low) + "-" +
                               wholeNumberText(plan.rule.optimise->high)));
  top_->setValue(plan.rule.top);
  family_->setText(qs(plan.rule.family));
  column_->setCurrentIndex(plan.rule.column == ThresholdColumn::Due ? 0 : 1);
  // The stored minimum is a long long. Clamping it to the spin box's range first keeps the cast to
  // int from changing its value.
  minimum_->setValue(static_cast<int>(std::clamp<long long>(plan.rule.minimum, 0, 1000000000)));
  omission_->setValue(plan.omissionCount);
  last_->setValue(plan.range.last);
  from_->setText(qs(plan.range.from));
  to_->setText(qs(plan.range.to));
  multiple_->setValue(plan.multiple);
  // The controls only signal values that changed, so a plan equal to what is already shown would
  // otherwise cause no refresh.
  refreshFormControls();
}

// The stored size is converted to pixels with the current logical DPI, so the panel keeps its
// apparent size when the scaling changes.
void BacktestPanel::restoreSize() {
  const auto stored = loadBacktestPanelSize(settings_);
  if (!stored) return;
  const TwipScale scale(logicalDpiX());
  QSize size(scale.toPixels(stored->width), scale.toPixels(stored->height));
  // A size left on a larger screen still fits this one.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    size = size.boundedTo(screen->availableGeometry().size());
  // The minimum is applied after the screen's limit, so on a very small screen the minimum wins.
  resize(size.expandedTo(minimumSizeHint()));
  // This remembers the size as it was really applied. If the user does not resize the panel,
  // saveSize then has nothing to write, even when the stored size was cut to fit the screen.
  savedSize_ = this->size();
}

void BacktestPanel::saveSize() {
  if (size() == savedSize_) return;
  const TwipScale scale(logicalDpiX());
  // savedSize_ changes only when the write succeeded, so after a failure the next hiding of the
  // panel tries again.
  if (saveBacktestPanelSize(settings_, {scale.toTwips(width()), scale.toTwips(height())}))
    savedSize_ = size();
}

// Builds a plan from what the controls show, without judging it; start passes it to planRefusal
// before anything runs.
BacktestPlan BacktestPanel::planFromControls() const {
  BacktestPlan plan;
  plan.rule.form = static_cast<SelectionForm>(form_->currentIndex());
  plan.rule.items = markedItems_;
  if (optimise_->isChecked()) {
    // An unreadable range is refused when the run starts.
    plan.rule.optimise = parseOptimiseRange(optimiseRange_->text().trimmed().toStdString());
    // An empty optional means no optimising, so leaving it empty would run a range such as "abc"
    // as if the box were not ticked. The pair of -1 keeps the request visible to the check.
    if (!plan.rule.optimise) plan.rule.optimise = OptimiseRange{-1, -1};
  }
  plan.rule.top = top_->value();
  plan.rule.family = family_->text().trimmed().toStdString();
  plan.rule.column =
      column_->currentIndex() == 0 ? ThresholdColumn::Due : ThresholdColumn::Omission;
  plan.rule.minimum = minimum_->value();
  plan.omissionCount = omission_->value();
  plan.range.last = last_->value();
  plan.range.from = from_->text().trimmed().toStdString();
  plan.range.to = to_->text().trimmed().toStdString();
  plan.multiple = multiple_->value();
  // The greyed controls of the other rules keep what they show, but it is
  // no part of this rule.
  return planForItsRule(std::move(plan));
}

// Sets every control's state from the chosen rule, the tick, the issue range and running_.
// Clearing the tick below calls this method again through the toggled signal, but the second call
// finds the box clear and goes no further.
void BacktestPanel::refreshFormControls() {
  const auto form = static_cast<SelectionForm>(form_->currentIndex());
  const bool idle = !running_;
  const bool marked = form == SelectionForm::MarkedItems;
  // A tick in a greyed box would look as if it applied: it goes with its rule.
  if (!marked) optimise_->setChecked(false);
  takeFromGrid_->setEnabled(idle && marked);
  optimise_->setEnabled(idle && marked);
  optimiseRange_->setEnabled(idle && marked && optimise_->isChecked());
  top_->setEnabled(idle && form == SelectionForm::TopDue);
  family_->setEnabled(idle && form == SelectionForm::TopDue);
  column_->setEnabled(idle && form == SelectionForm::Threshold);
  minimum_->setEnabled(idle && form == SelectionForm::Threshold);
  for (QWidget* widget : std::initializer_list<QWidget*>{form_, omission_, from_, to_, multiple_})
    widget->setEnabled(idle);
  // Start and end issues decide the issues: 最近期数 is greyed and the
  // note says why, also for a range kept from the last run.
  const bool byIssues = !from_->text().trimmed().isEmpty() || !to_->text().trimmed().isEmpty();
  // One filled end of the range is enough to grey the count; blanks alone do not count as filled.
  last_->setEnabled(idle && !byIssues);
  rangeNote_->setText(byIssues ? qs(std::string(kRangeOverridesLastText)) : QString());
}

// running_ must already have its new value when this is called, because refreshFormControls reads
// the member and not this argument.
void BacktestPanel::setRunning(bool running) {
  start_->setEnabled(!running);
  cancel_->setEnabled(running);
  export_->setEnabled(!running && !result_.rows.empty());
  if (running) {
    progressTimer_->start();
  } else {
    progressTimer_->stop();
  }
  refreshFormControls();
}

// Everything that can stop a run is checked before any state changes, so a refused start leaves
// the panel and its last result alone.
void BacktestPanel::start() {
  if (running_) return;
  BacktestPlan plan = planFromControls();
  if (const Outcome refusal = planRefusal(plan); refusal.refused) {
    user_.playCue(refusal.cue);
    user_.dialogs().information(refusal.message);
    return;
  }
  TaskRunner& runner = runner_;
  // running_ knows only about this panel's job, while the runner is shared and may be busy with
  // another task.
  if (runner.running()) {
    user_.playCue(SoundCue::Error);
    user_.dialogs().information("另一项任务正在进行，请等它结束后再开始回测。");
    return;
  }
  BacktestOptions options;
  // The groupings are read here, before the job exists, so the job does not need the settings.
  options.groupings = readRandomGroupings(settings_);
  // hardware_concurrency may return 0 when the number is unknown, and the run needs at least one
  // thread.
  options.threads = std::max(1u, std::thread::hardware_concurrency());
  // The job and the panel share ownership, so finishRun can drop the panel's reference without
  // regard to whether the job still holds its own.
  auto progress = std::make_shared<Progress>();
  // The work gets copies only: the window may take in new draws meanwhile.
  auto work = [history = history_.history(), plan, options,
               progress](const TaskControl& control) mutable {
    // The control is captured by reference just below, which holds because runBacktest is called
    // and returns within this same call.
    options.control.cancelled = control.cancelled;
    options.control.progress = [&control, progress](int done, int total) {
      progress->total = static_cast<size_t>(total);
      progress->done = static_cast<size_t>(done);
      control.report(done, total);
    };
    return runBacktest(history, plan, options);
  };
  const bool started = runner.start<BacktestResult>(
      this, std::move(work),
      [this](TaskOutcome<BacktestResult> outcome) { finishRun(std::move(outcome)); });
  // The state for a running job is set only after the runner has accepted it; otherwise the panel
  // would wait for a finishRun that never comes.
  if (!started) return;
  progressShared_ = std::move(progress);
  progress_->setValue(0);
  running_ = true;
  setRunning(true);
  totals_->setText(QStringLiteral("正在回测……"));
}

// This only asks the job to stop. The controls return to idle in finishRun, once the outcome
// arrives. The check of running_ keeps the panel from cancelling another feature's task in the
// shared runner.
void BacktestPanel::cancel() {
  if (running_) runner_.cancel();
}

// Handles four endings: finished, cancelled, refused by runBacktest, and failed. Only the first
// two replace result_.
void BacktestPanel::finishRun(TaskOutcome<BacktestResult> outcome) {
  running_ = false;
  progressShared_.reset();
  // The value is read only after failed() has been ruled out, and every later use of it keeps to
  // that order.
  const bool cancelled = !outcome.failed() && outcome.value->cancelled;
  const bool finished = !outcome.failed() && !outcome.value->outcome.refused && !cancelled;
  if (finished || cancelled) {
    // A cancelled run keeps no totals of an earlier one: they would stand
    // beside a rule that did not make them.
    model_->setRows(nullptr);
    // The model pointed at result_.rows until the line above. showResult gives it the new rows
    // below, so it never looks at rows that are being replaced.
    result_ = finished ? std::move(*outcome.value) : BacktestResult{};
  }
  // A refusal or a failure leaves the last result as it was.
  setRunning(false);
  showResult();
  // This has to follow showResult, which writes 尚未回测。 for the empty result of a cancelled run.
  if (cancelled) totals_->setText(QStringLiteral("已取消。"));
  // The timer has stopped by now and may have missed the last step, so a finished run fills the
  // bar here.
  progress_->setValue(finished ? progress_->maximum() : 0);
  if (outcome.failed() || (!finished && !cancelled)) {
    // While closing, no message box is opened, neither here nor after a failed save below.
    if (!outcome.closing) {
      user_.playCue(SoundCue::Error);
      user_.dialogs().information(outcome.failed() ? outcome.failure
                                                   : outcome.value->outcome.message);
    }
  } else if (finished) {
    // Only a finished run stores its plan, so a cancelled or refused one does not become the plan
    // shown by the next panel. It is stored while closing too.
    if (const WriteResult saved = saveBacktestPlan(settings_, result_.plan);
        !saved && !outcome.closing)
      user_.dialogs().information(saved.message());
    user_.playCue(SoundCue::Success);
  }
}

// Rebuilds the table, totals and charts from result_ alone, so after a refusal or failure the
// earlier result appears again in place of the text 正在回测……
void BacktestPanel::showResult() {
  model_->setRows(&result_.rows);
  if (result_.rows.empty()) {
    totals_->setText(QStringLiteral("尚未回测。"));
  } else {
    QString text;
    for (const auto& line : backtestReportLines(result_)) {
      if (!text.isEmpty()) text += QLatin1Char('\n');
      text += qs(line);
    }
    totals_->setText(text);
  }
  showNetChart(*netChart_, result_);
  showHitChart(*hitChart_, result_);
}

void BacktestPanel::exportTable() {
  if (result_.rows.empty()) return;
  const auto file =
      user_.dialogs().chooseFileToSave("导出回测结果", "CSV 文件 (*.csv)", "回测结果.csv");
  // Leaving the file dialog without a choice ends the export with no cue or message.
  if (!file) return;
  // The same guard as the command line's --csv: never over the program's
  // own files, and under the folder's lock inside it.
  const WriteResult written = writeOutputFile(
      folder_, withCsvExtension(std::filesystem::u8path(*file)),
      [this](const std::filesystem::path& target) { return writeBacktestCsv(target, result_); });
  if (!written) {
    user_.playCue(SoundCue::Error);
    user_.dialogs().information(written.message());
    return;
  }
  user_.playCue(SoundCue::Ok);
}

// Closing does not wait for the job. The panel is only hidden, so finishRun can still arrive and
// leave it ready for the next opening.
void BacktestPanel::closeEvent(QCloseEvent* event) {
  cancel();
  QDialog::closeEvent(event);
}

// Closing and rejecting both end by hiding the panel, so saving the size here covers the two.
void BacktestPanel::hideEvent(QHideEvent* event) {
  saveSize();
  QDialog::hideEvent(event);
}

// The Escape key reaches a QDialog through reject and not through closeEvent, so the run has to be
// cancelled here as well.
void BacktestPanel::reject() {
  cancel();
  QDialog::reject();
}

}  // namespace tolvane
