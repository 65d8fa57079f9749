/*
 * Brings draws into the history from a file or the clipboard, writes them out, and takes back the
 * last change. Both imports share one path: prepare levels the grid with the file and hands the
 * reading and planning to the task runner, finish puts the plan to the user, and apply writes it
 * and updates the grid. Export and undo skip the runner and work directly on the window thread.
 * The history file leads and the grid's model follows it, so a change goes to the file first and
 * to the model afterwards.
 */
#include "app/update/draw_import_feature.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QShortcut>

#include "app/dialogs.h"
#include "app/feature_services.h"
#include "app/slips/outcome_display.h"
#include "app/task_runner.h"
#include "history/history_file.h"
#include "history/history_undo.h"
#include "history/table_text.h"
#include "view/frozen_column_table_view.h"
#include "view/history_table_model.h"

namespace tolvane {
DrawImportFeature::DrawImportFeature(QWidget& window, QWidget& historyView,
                                     CommandHandlers& commands, UserDialogue& user,
                                     HistoryDisplay& history, TaskRunner& runner,
                                     const ProgramFolder& folder)
    : QObject(&window), user_(user), history_(history), runner_(runner), folder_(folder) {
  // Only the import has a command of its own; the other three are reached through the actions made
  // below, and pasting also through the shortcut.
  commands.setCommandHandler(Command::ImportDraws, [this] { importDraws(); });

  pasteAction_ = new QAction(QString::fromUtf8("粘贴开奖数据…"), &window);
  pasteAction_->setObjectName(QStringLiteral("ztsj"));
  connect(pasteAction_, &QAction::triggered, this, &DrawImportFeature::pasteDraws);
  exportAction_ = new QAction(QString::fromUtf8("导出开奖数据…"), &window);
  exportAction_->setObjectName(QStringLiteral("dcsj"));
  connect(exportAction_, &QAction::triggered, this, &DrawImportFeature::exportDraws);
  undoAction_ = new QAction(QString::fromUtf8("撤销上次开奖数据更改"), &window);
  undoAction_->setObjectName(QStringLiteral("cxgg"));
  // The import action must already exist under this object name when the constructor runs;
  // otherwise the three new actions are in no menu.
  connect(undoAction_, &QAction::triggered, this, &DrawImportFeature::undoLastChange);
  // All go right after "导入开奖数据…" in its menu.
  if (auto* import = window.findChild<QAction*>(QStringLiteral("drsj_0"))) {
    for (QObject* owner : import->associatedObjects()) {
      auto* menu = qobject_cast<QMenu*>(owner);
      if (!menu) continue;
      const QList<QAction*> actions = menu->actions();
      const qsizetype at = actions.indexOf(import);
      // Each insertion goes before the same neighbour, which keeps the order paste, export, undo.
      // When the import is the last entry, before is null and insertAction appends.
      QAction* before = at + 1 < actions.size() ? actions[at + 1] : nullptr;
      menu->insertAction(before, pasteAction_);
      menu->insertAction(before, exportAction_);
      menu->insertAction(before, undoAction_);
      break;
    }
  }
  auto* paste = new QShortcut(QKeySequence::Paste, &historyView);
  paste->setObjectName(QStringLiteral("pasteOverHistory"));
  // The shortcut fires only while the history view or one of its children has the focus, so Ctrl+V
  // in other fields keeps its usual meaning.
  paste->setContext(Qt::WidgetWithChildrenShortcut);
  connect(paste, &QShortcut::activated, this, &DrawImportFeature::pasteDraws);
  history.whenHistoryBusyChanges(this, [this, paste](bool busy) {
    pasteAction_->setEnabled(!busy);
    exportAction_->setEnabled(!busy);
    undoAction_->setEnabled(!busy);
    paste->setEnabled(!busy);
  });
}

void DrawImportFeature::importDraws() {
  if (runner_.running()) return;
  const std::optional<std::string> path = user_.dialogs().chooseFileToOpen(
      "导入开奖数据", "开奖数据文件 (*.csv *.txt *.tsv *.xls *.xlsx *.htm *.html);;所有文件 (*)");
  if (!path) return;
  // The work runs off the window thread, so it takes its own copy of the folder and touches
  // nothing of this object.
  const ProgramFolder folder = folder_;
  prepare(Source::File,
          [folder, file = std::filesystem::u8path(*path)](const TaskControl& control) {
            return prepareDrawImport(folder, file, control);
          });
}

// Prefers the clipboard's HTML and turns to its plain text when the HTML is absent or holds no
// table. HTML without a table is still passed on when there is no plain text beside it.
void DrawImportFeature::pasteDraws() {
  if (runner_.running() || history_.historyBusy()) return;
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  std::string text;
  if (data && data->hasHtml()) text = data->html().toStdString();
  if (data && (text.empty() || !looksLikeHtmlTable(text)) && data->hasText())
    text = data->text().toStdString();
  if (text.empty()) {
    user_.playCue(SoundCue::Error);
    user_.dialogs().information(
        "剪贴板中没有开奖数据。请先在网页或表格程序中选中开奖结果表格并复制。");
    return;
  }
  const ProgramFolder folder = folder_;
  prepare(Source::Clipboard, [folder, text = std::move(text)](const TaskControl& control) {
    return prepareDrawImportText(folder, text, control);
  });
}

void DrawImportFeature::exportDraws() {
  std::optional<std::string> path =
      user_.dialogs().chooseFileToSave("导出开奖数据", "CSV 文件 (*.csv)", "开奖数据.csv");
  if (!path) return;
  // A name typed without an extension gets one: "draws" becomes "draws.csv", while "draws.txt"
  // stays as typed.
  if (!std::filesystem::u8path(*path).has_extension()) *path += ".csv";
  // The qualifier is needed: inside the class the plain name finds this method, which hides the
  // free function.
  const Result<size_t> count = tolvane::exportDraws(folder_, std::filesystem::u8path(*path));
  if (!count) {
    tellOutcome(user_, count.outcome());
    return;
  }
  user_.dialogs().information(drawsExportedText(*count, *path));
}

// Plans the undo first, because the question names what would be taken back; the file is touched
// only after a yes.
void DrawImportFeature::undoLastChange() {
  if (runner_.running() || history_.historyBusy()) return;
  const Result<HistoryUndo> undo = planHistoryUndo(folder_);
  if (!undo) {
    tellOutcome(user_, undo.outcome());
    return;
  }
  if (!user_.dialogs().confirmDefaultNo(undo->question)) return;
  const Outcome done = applyHistoryUndo(folder_, *undo);
  if (!done.refused) {
    // Appending cannot express draws taken away, so the model is filled anew from the file. A
    // refused undo skips this and leaves the grid alone.
    history_.historyModel().setHistory(loadHistoryFile(folder_.historyFile()), folder_);
    history_.scrollHistoryToLatest();
    history_.refreshCaption();
  }
  tellOutcome(user_, done);
}

void DrawImportFeature::prepare(Source source,
                                std::function<DrawImportPreparation(const TaskControl&)> work) {
  // The import continues from the history file as it is on disk; a grid
  // that missed draws added meanwhile is brought level with it first.
  HistoryTableModel& model = history_.historyModel();
  // A file that cannot be read or is damaged leaves the grid as it is: the
  // import itself refuses such a file and says why.
  HistoryFileRead onDisk = readHistoryFile(folder_.historyFile());
  // With 100 draws in the grid and 102 on disk the grid is reloaded; with equal counts it is left
  // as it is.
  if (onDisk.ok() && onDisk.history.count() != model.history().count()) {
    model.setHistory(std::move(onDisk.history), folder_);
    history_.refreshCaption();
  }
  runner_.start<DrawImportPreparation>(
      this, std::move(work), [this, source](const TaskOutcome<DrawImportPreparation>& outcome) {
        finish(source, outcome);
      });
}

// Takes the ways a job can end in order: closing or cancelled, failed, then a value. The value may
// be read only after the first two are ruled out.
void DrawImportFeature::finish(Source source, const TaskOutcome<DrawImportPreparation>& outcome) {
  if (outcome.closing || outcome.cancelled) return;
  Dialogs& dialogs = user_.dialogs();
  if (outcome.failed()) {
    user_.playCue(SoundCue::Error);
    dialogs.information(outcome.failure);
    return;
  }
  const DrawImportPreparation& prepared = *outcome.value;
  // The work can also report a cancel in its own result; that ends as quietly as one reported by
  // the runner.
  if (prepared.cancelled) return;
  if (prepared.outcome.refused) {
    tellOutcome(user_, prepared.outcome);
    return;
  }
  const DrawImportPlan& plan = prepared.plan;
  const DrawImportQuestion question = drawImportQuestion(plan, source == Source::Clipboard);
  if (question.nothingNew) {
    user_.playCue(question.cue);
    dialogs.information(question.text);
    return;
  }
  // Columns mean there is a table to preview, and the user must accept it. Without columns a plain
  // question is asked, with No as the default if defaultNo is set; an empty text then means the
  // plan is applied unasked.
  if (!question.columns.empty()) {
    if (!dialogs.confirmTable(question.text, question.columns, question.rows)) return;
    // Draws that may be missing for good are asked about once more, 否 first.
    if (question.defaultNo && !dialogs.confirmDefaultNo(question.doubt)) return;
  } else if (question.defaultNo) {
    if (!dialogs.confirmDefaultNo(question.text)) return;
  } else if (!question.text.empty() && !dialogs.confirm(question.text)) {
    return;
  }
  apply(plan);
}

// Writes the plan to the history file, then brings the grid after it. The outcome is told last,
// when the grid already shows the result.
void DrawImportFeature::apply(const DrawImportPlan& plan) {
  const DrawImportResult result = applyDrawImport(folder_, plan);
  // The grid follows the file: first any draws it missed, then the new ones.
  HistoryTableModel& model = history_.historyModel();
  if (result.outcome.refused) {
    HistoryFileRead onDisk = readHistoryFile(folder_.historyFile());
    if (onDisk.ok() && model.history().count() != onDisk.history.count())
      model.setHistory(std::move(onDisk.history), folder_);
  }
  for (const PackedDraw& draw : result.added) model.appendDraw(draw.record(), NewRowLook::Update);
  history_.scrollHistoryToLatest();
  history_.refreshCaption();
  // Only an import that went through widens the history grid; a refused one keeps the user's
  // width.
  if (!result.outcome.refused) history_.setHistoryWidthTwips(HistoryDisplay::kWideWidthTwips);
  tellOutcome(user_, result.outcome);
}

}  // namespace tolvane
