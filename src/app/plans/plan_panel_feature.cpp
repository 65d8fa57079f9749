/*
 * Connects the widgets of the plan panel to one shared state, panel_. What the user types or ticks
 * is written into panel_ at once. Each action hands panel_ to a core plan function, in most cases
 * with the plan file, and then copies the changed state back to the widgets through refresh() or
 * one of the narrower model refreshes. Results reach the user through tell(), or through present()
 * for orders. A slip has to arrive by takeViewedSlip() while the panel is shown before make() can
 * name a plan after it.
 */
#include "app/plans/plan_panel_feature.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>
#include <algorithm>

#include "app/dialogs.h"
#include "app/feature_services.h"
#include "app/floating_panel.h"
#include "app/plans/plan_list_model.h"
#include "app/plans/plan_numbers_model.h"
#include "app/plans/plan_table_model.h"
#include "app/reports/report_presenter.h"
#include "plans/plan_edits.h"
#include "plans/plan_orders.h"
#include "plans/plan_slip.h"
#include "text/rich_text_document.h"

namespace tolvane {

namespace {

constexpr const char* kOrderTitle = "投资计划购买单";

std::string utf8(const QString& text) { return text.toStdString(); }

}  // namespace

// The order matters: the controls are built around the three models, the connections need the
// controls, and the closing refresh() shows the initial state once everything exists.
PlanPanelFeature::PlanPanelFeature(QObject* parent, FloatingPanel& frame, ControlLayout& layout,
                                   CommandHandlers& commands, UserDialogue& user,
                                   HistoryDisplay& history, ReportPresenter& reports,
                                   const ProgramFolder& folder)
    : QObject(parent),
      frame_(frame),
      user_(user),
      history_(history),
      reports_(reports),
      folder_(folder) {
  setObjectName(QStringLiteral("planPanelFeature"));
  listModel_ = new PlanListModel(panel_.list, this);
  // The table model keeps a reference to panel_.table, so the table may be assigned new contents,
  // but the views show them only after the model's refresh().
  tableModel_ = new PlanTableModel(panel_.table, this);
  numbersModel_ = new PlanNumbersModel(panel_.numbers, this);
  controls_ = buildPlanPanelControls(layout, &frame, *listModel_, *tableModel_, *numbersModel_);

  commands.setCommandHandler(Command::InvestmentPlans, [this] { openPanel(); });

  // The index ties a field to its slot in parameters.texts; refresh() writes the texts back by the
  // same index.
  for (size_t index = 0; index < controls_.fields.size(); ++index) {
    connect(controls_.fields[index], &QLineEdit::textChanged, this,
            [this, index](const QString& text) { panel_.parameters.texts[index] = utf8(text); });
    // Enter in a parameter field makes the plan, as a click on "制作" does.
    connect(controls_.fields[index], &QLineEdit::returnPressed, controls_.make,
            &QPushButton::click);
  }
  // These point into panel_, which lives as long as this object. The order must match the states
  // array in refresh(), or a tick would come back on another box; both arrays hold four entries,
  // so controls_.checks may not have more.
  bool* const checkStates[4] = {
      &panel_.parameters.returnRateChecked, &panel_.parameters.perIssueChecked,
      &panel_.parameters.netProfitChecked, &panel_.parameters.appendChecked};
  for (size_t index = 0; index < controls_.checks.size(); ++index) {
    bool* state = checkStates[index];
    connect(controls_.checks[index], &QCheckBox::toggled, this,
            [state](bool checked) { *state = checked; });
  }
  connect(controls_.make, &QPushButton::clicked, this, &PlanPanelFeature::make);
  connect(controls_.currentOrder, &QPushButton::clicked, this, &PlanPanelFeature::orderCurrent);
  connect(controls_.allOrder, &QPushButton::clicked, this, &PlanPanelFeature::orderAll);
  connect(controls_.numbers, &QTableView::clicked, this, &PlanPanelFeature::beginMultipleEdit);
  connect(controls_.multipleBox, &QLineEdit::returnPressed, this,
          &PlanPanelFeature::finishMultipleEdit);
  // The box belongs to one cell; once the grid scrolls it would cover another.
  connect(controls_.numbers->verticalScrollBar(), &QScrollBar::valueChanged, controls_.multipleBox,
          &QWidget::hide);
  connect(controls_.parameters, &PlanParameterFrame::rightReleased, &frame, &QWidget::hide);

  // Item views receive mouse events on their viewport but key events on the view itself, so both
  // are watched; the header of the table has a viewport of its own.
  controls_.list->viewport()->installEventFilter(this);
  controls_.table->viewport()->installEventFilter(this);
  controls_.table->horizontalHeader()->viewport()->installEventFilter(this);
  controls_.multipleBox->installEventFilter(this);
  controls_.list->installEventFilter(this);
  controls_.table->installEventFilter(this);
  controls_.numbers->installEventFilter(this);
  refresh();
}

// Both values are read anew for each action, so a change of day or a new draw counts from the next
// click on.
PlanClock PlanPanelFeature::clock() const { return {today_(), history_.latestDrawIssue()}; }

// Returning true swallows the event, false lets the widget handle it as usual. Actions that may
// open a dialog from a mouse event are queued, so that no modal box runs while the view is still
// inside its own mouse handling.
bool PlanPanelFeature::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::KeyPress) return keyPressed(watched, *static_cast<QKeyEvent*>(event));
  if (type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick) return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  if (watched == controls_.list->viewport() && type == QEvent::MouseButtonRelease) {
    // Let the list take the click first (current entry, check box), then act.
    if (mouse->button() == Qt::RightButton) {
      QMetaObject::invokeMethod(this, &PlanPanelFeature::deleteUnchecked, Qt::QueuedConnection);
      // Only the release is swallowed; the press before it has already reached the list.
      return true;
    }
    QMetaObject::invokeMethod(this, &PlanPanelFeature::viewCurrentEntry, Qt::QueuedConnection);
    return false;
  }
  // The header counts as part of the table for closing the panel by right click, but not for
  // editing: a double click there falls through to false.
  const bool onTable = watched == controls_.table->viewport() ||
                       watched == controls_.table->horizontalHeader()->viewport();
  if (!onTable) return false;
  if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::RightButton) {
    frame_.hide();
    return true;
  }
  if (type == QEvent::MouseButtonDblClick && mouse->button() == Qt::LeftButton &&
      watched == controls_.table->viewport()) {
    // The event position is relative to the viewport, which is what indexAt() expects. Columns
    // after kPlanIssue cannot be edited, so a double click on them is left to the table.
    const QModelIndex index = controls_.table->indexAt(mouse->position().toPoint());
    if (index.isValid() && index.column() <= static_cast<int>(kPlanIssue)) {
      // Plain numbers are captured because a QModelIndex may be stale by the time the queued call
      // runs.
      const int row = index.row(), column = index.column();
      QMetaObject::invokeMethod(
          this, [this, row, column] { editTableCell(row, column); }, Qt::QueuedConnection);
      return true;
    }
  }
  return false;
}

// Gives the result of eventFilter() for key presses. Enter in the multiple box matches none of the
// cases and returns false, so the line edit still gets it and emits returnPressed, which leads to
// finishMultipleEdit().
bool PlanPanelFeature::keyPressed(QObject* watched, const QKeyEvent& key) {
  // Escape drops the typed text: a multiple is stored only by finishMultipleEdit().
  if (watched == controls_.multipleBox && key.key() == Qt::Key_Escape) {
    controls_.multipleBox->hide();
    return true;
  }
  // Enter does what the mouse does, for those who work by keyboard.
  if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) return false;
  if (watched == controls_.list) {
    viewCurrentEntry();
    return true;
  }
  if (watched == controls_.table) {
    const QModelIndex current = controls_.table->currentIndex();
    if (current.isValid() && current.column() <= static_cast<int>(kPlanIssue)) {
      editTableCell(current.row(), current.column());
      return true;
    }
  }
  // beginMultipleEdit() checks the index itself, so Enter on another column or with no current
  // cell does nothing, yet is still consumed.
  if (watched == controls_.numbers) {
    beginMultipleEdit(controls_.numbers->currentIndex());
    return true;
  }
  return false;
}

void PlanPanelFeature::openPanel() {
  openPlanPanel(panel_, folder_.planFile());
  refresh();
  frame_.show();
  frame_.raise();
  // Opened from the keyboard, the panel is where the keys go next.
  controls_.list->setFocus(Qt::OtherFocusReason);
}

// A slip that arrives while the panel is hidden is ignored entirely, so handedOverSlip_ keeps
// naming the slip that panel_ was last filled from.
void PlanPanelFeature::takeViewedSlip(const QString& slipName, const QString& slipText) {
  if (frame_.isHidden()) return;
  handedOverSlip_ = utf8(slipName);
  showSlipInPlanPanel(panel_, handedOverSlip_, utf8(slipText));
  refresh();
}

// Asks before replacing a plan, makes the new one in panel_ and reports the outcome. The question
// comes before any change, so answering No leaves panel_ untouched.
void PlanPanelFeature::make() {
  if (!panel_.makeEnabled) return;
  if (const auto question = planReplacementQuestion(panel_, handedOverSlip_, folder_.planFile())) {
    if (!user_.dialogs().confirmDefaultNo(*question)) return;
  }
  // Kept so that a refused append can undo the loading of stored rows below.
  const PlanTable shown = panel_.table;
  // Appending continues the stored plan of this slip: the slip click has
  // emptied the table, so without this an append could never be made.
  if (panel_.parameters.appendChecked && !panel_.table.holdsPlan()) {
    if (const auto stored = loadPlan(folder_.planFile(), planNameOfSlip(handedOverSlip_))) {
      if (!stored->rows.empty()) panel_.table = PlanTable::fromCells(stored->rows);
    }
  }
  const Outcome outcome = makePlan(panel_, handedOverSlip_, clock(), folder_.planFile());
  // The earlier table returns only while tablePlan is empty; otherwise the table stays as
  // makePlan() left it.
  if (outcome.refused && panel_.tablePlan.empty()) panel_.table = shown;
  refresh();
  tell(outcome);
}

void PlanPanelFeature::viewCurrentEntry() {
  const QModelIndex current = controls_.list->currentIndex();
  if (!current.isValid()) return;
  // Must be set before viewPlan(), which gets the chosen entry only through panel_; refresh() then
  // selects the same row again.
  panel_.currentEntry = static_cast<size_t>(current.row());
  const Outcome outcome = viewPlan(panel_, clock(), folder_.planFile());
  refresh();
  tell(outcome);
}

// No question means there is nothing to delete, and the method ends without a box or a cue.
void PlanPanelFeature::deleteUnchecked() {
  const auto question = planDeletionQuestion(panel_.list);
  if (!question) return;
  if (!user_.dialogs().confirm(*question)) return;
  const Outcome outcome = deleteUncheckedPlans(panel_, folder_.planFile());
  refresh();
  tell(outcome);
}

// Refusals are checked before the dialog opens, so nobody types a value that could not be
// accepted. A column other than kPlanIssue is treated as the date, so callers pass only columns up
// to kPlanIssue.
void PlanPanelFeature::editTableCell(int tableRow, int column) {
  if (tableRow < 0) return;
  const auto row = static_cast<size_t>(tableRow);
  if (Outcome refusal = planEditRefusal(panel_, row); refusal.refused) {
    tell(refusal);
    return;
  }
  const bool issue = column == static_cast<int>(kPlanIssue);
  const std::string cell = panel_.table.row(row).cells[issue ? kPlanIssue : kPlanDate];
  const auto answer =
      user_.dialogs().input(std::string(issue ? kIssueEditPrompt : kDateEditPrompt),
                            std::string(issue ? kIssueEditTitle : kDateEditTitle), cell);
  if (!answer) return;  // cancelled: no change, nothing to tell
  const std::string& text = *answer;
  const std::filesystem::path file = folder_.planFile();
  const Outcome outcome = issue ? editPlanIssues(panel_, row, text, file)
                                : editPlanDates(panel_, row, text, clock(), file);
  // After a successful issue edit only the table model is refreshed: the full refresh() would jump
  // to topRow and move the current cell, while here the edited row stays in view.
  if (!issue || outcome.refused) {
    refresh();
  } else {
    tableModel_->refresh();
    controls_.table->scrollTo(tableModel_->index(tableRow, 0));
  }
  tell(outcome);
}

// Opens the line edit over the multiple in column 1. Rows with an empty multiple have nothing to
// edit and are skipped. The row is remembered because the box itself does not know its cell.
void PlanPanelFeature::beginMultipleEdit(const QModelIndex& index) {
  if (!index.isValid() || index.column() != 1) return;
  const auto row = static_cast<size_t>(index.row());
  if (row >= panel_.numbers.size() || panel_.numbers[row].multiple.empty()) return;
  editedNumberRow_ = index.row();
  QLineEdit* box = controls_.multipleBox;
  box->setGeometry(controls_.numbers->visualRect(index));
  box->setText(QString::fromStdString(panel_.numbers[row].multiple));
  box->show();
  box->selectAll();
  box->setFocus();
}

void PlanPanelFeature::finishMultipleEdit() {
  QLineEdit* box = controls_.multipleBox;
  // No row is being edited, so the text has no place to go and is dropped.
  if (editedNumberRow_ < 0) {
    box->hide();
    return;
  }
  const std::string text = utf8(box->text().trimmed());
  // On refusal editedNumberRow_ is kept, so the next Enter tries the same row again.
  if (Outcome refusal = setNumberMultiple(panel_, static_cast<size_t>(editedNumberRow_), text);
      refusal.refused) {
    // The box stays open with the text, to be put right.
    tell(refusal);
    return;
  }
  editedNumberRow_ = -1;
  box->hide();
  numbersModel_->refresh();
}

void PlanPanelFeature::orderCurrent() {
  const PlanOrder order = orderCurrentPlan(panel_, shortDateText(today_()));
  refreshNumbers();  // the order sorted the numbers by multiple
  present(order);
}

void PlanPanelFeature::orderAll() {
  const PlanOrder order = orderCheckedPlans(panel_, clock(), folder_.planFile());
  refresh();  // the last plan ordered stays in the table
  present(order);
}

// Ends in one of three ways: a refusal is told, a failed write is told, or the report window
// opens. The files come first because that window can hand the RTF file to another program.
void PlanPanelFeature::present(const PlanOrder& order) {
  if (order.outcome.refused) {
    tell(order.outcome);
    return;
  }
  const WriteResult written = writeOrderFiles(folder_, order.text);
  if (!written) {
    tell(failedWriteOutcome(written));
    return;
  }
  reports_.present(folder_.reportRtfFile(), RichTextDocument(order.text), kOrderTitle);
}

void PlanPanelFeature::tell(const Outcome& outcome) {
  // The cue starts before the box, since information() returns only once the box is closed.
  user_.playCue(outcome.cue);
  if (!outcome.message.empty()) user_.dialogs().information(outcome.message);
}

// Copies panel_ to the widgets, never the other way: signals of fields and check boxes are blocked
// so that setting them does not write back into panel_. A field that already shows its text is
// left alone, which keeps the cursor in place while typing.
void PlanPanelFeature::refresh() {
  const PlanParameters& parameters = panel_.parameters;
  for (size_t index = 0; index < controls_.fields.size(); ++index) {
    const QString text = QString::fromStdString(parameters.texts[index]);
    if (controls_.fields[index]->text() == text) continue;
    const QSignalBlocker blocker(controls_.fields[index]);
    controls_.fields[index]->setText(text);
  }
  const bool states[4] = {parameters.returnRateChecked, parameters.perIssueChecked,
                          parameters.netProfitChecked, parameters.appendChecked};
  for (size_t index = 0; index < controls_.checks.size(); ++index) {
    const QSignalBlocker blocker(controls_.checks[index]);
    controls_.checks[index]->setChecked(states[index]);
  }
  controls_.make->setEnabled(panel_.makeEnabled);
  controls_.currentOrder->setEnabled(panel_.currentOrderEnabled);
  controls_.allOrder->setEnabled(panel_.allOrderEnabled);
  controls_.currentOrder->setToolTip(QString::fromStdString(panel_.currentOrderToolTip));

  listModel_->refresh();
  // The entry may lie past the end of a list that has become shorter; the selection is then not
  // set. Setting it here does not view the plan, as that hangs on a mouse release or Enter.
  if (panel_.currentEntry && *panel_.currentEntry < panel_.list.size()) {
    controls_.list->setCurrentIndex(listModel_->index(static_cast<int>(*panel_.currentEntry)));
  }

  tableModel_->refresh();
  if (!panel_.table.empty()) {
    // topRow counts from 1 and model rows from 0. With 8 rows, topRow 5 gives row 4; topRow 12 is
    // cut to 8 and gives row 7; topRow 0 gives -1, which is raised to row 0.
    const int top = static_cast<int>(std::min(panel_.topRow, panel_.table.rowCount())) - 1;
    const QModelIndex first = tableModel_->index(std::max(top, 0), 0);
    controls_.table->setCurrentIndex(first);
    controls_.table->scrollTo(first, QAbstractItemView::PositionAtTop);
  }
  refreshNumbers();
}

// Closes an open edit because its remembered row may now hold another number: if sorting moved the
// entry from row 2 to row 0, Enter would change the wrong multiple.
void PlanPanelFeature::refreshNumbers() {
  controls_.multipleBox->hide();
  editedNumberRow_ = -1;
  numbersModel_->refresh();
}

}  // namespace tolvane
