/*
 * Handles the slip list: showing the current slip in the viewer and running the commands that
 * check, remove, optimise, convert and prize-check slips. Mouse releases arrive through an event
 * filter and key moves through a signal, and both end in viewCurrentSlip. Commands act on the
 * shared core list and then refresh its model, since the core list holds the state and the view
 * only displays it. Optimising alone goes to the worker thread, with copies, and its finisher adds
 * the new slips to the live list.
 */
#include "app/slips/slip_list_feature.h"

#include <QListView>
#include <QMouseEvent>
#include <QTextEdit>

#include "app/dialogs.h"
#include "app/feature_services.h"
#include "app/reports/report_presenter.h"
#include "app/slips/outcome_display.h"
#include "app/slips/slip_list_controls.h"
#include "app/task_runner.h"
#include "app/web/browser_page.h"
#include "base/ascii_text.h"
#include "calendar/calendar_date.h"
#include "history/results_update.h"
#include "net/site_settings.h"
#include "slips/prize_check.h"
#include "slips/slip_list.h"
#include "slips/slip_name.h"
#include "slips/slip_optimiser.h"
#include "slips/slip_view.h"
#include "text/rich_text_document.h"
#include "view/slip_list_model.h"

namespace tolvane {

namespace {

// Reads the local date on each call, so a slip made after midnight carries the new day.
SlipAuthor todaysAuthor(const std::string& userName) {
  return {userName, shortDateText(localToday())};
}

}  // namespace

// Keeps references to the widgets and services, so they must outlive this object; the command
// handlers capture this in the same way.
SlipListFeature::SlipListFeature(QObject* parent, QListView& list, QTextEdit& viewer,
                                 CommandHandlers& commands, const SlipServices& services)
    : QObject(parent),
      list_(list),
      viewer_(viewer),
      user_(services.user),
      history_(services.history),
      reports_(services.reports),
      folder_(services.folder),
      settings_(services.settings),
      slips_(services.slips),
      slipListModel_(services.slipListModel),
      runner_(services.runner),
      userName_(services.userName) {
  // Installed after the window's own filter, so this one sees the release
  // first; the window's filter still opens the context menu on the right button.
  list.viewport()->installEventFilter(this);
  // Only SlipListView has the key signal. With a plain QListView, slips are shown by mouse alone.
  if (auto* keys = qobject_cast<SlipListView*>(&list)) {
    connect(keys, &SlipListView::currentMovedByKey, this, &SlipListFeature::viewCurrentSlip);
  }

  commands.setCommandHandler(Command::CheckAllSlips, [this] { checkAll(); });
  commands.setCommandHandler(Command::InvertSlipChecks, [this] { invertChecks(); });
  commands.setCommandHandler(Command::RemoveUncheckedSlips, [this] { removeUnchecked(); });
  commands.setCommandHandler(Command::OptimiseSlips, [this] { optimise(); });
  commands.setCommandHandler(Command::StraightToGroup,
                             [this] { convert(SlipConversion::StraightToGroup); });
  commands.setCommandHandler(Command::GroupToStraight,
                             [this] { convert(SlipConversion::GroupToStraight); });
  commands.setCommandHandler(Command::PrizeCheck, [this] { checkPrizes(); });
}

// Watches the viewport, because that is the widget that receives an item view's mouse events. The
// base class returns false, so the release still goes on to the list.
bool SlipListFeature::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() != Qt::RightButton && list_.isEnabled()) {
    // The press has made the entry under the mouse current; the release shows
    // it. The view still gets the release (a click on the box toggles it).
    viewCurrentSlip();
  }
  return QObject::eventFilter(watched, event);
}

void SlipListFeature::viewCurrentSlip() {
  const SlipList& slips = slips_;
  // The core list, not the view, says which entry is current; with none there is nothing to show.
  const std::optional<size_t> current = slips.current();
  if (!current) return;
  // A copy of the name, so it stays valid through the signal and the box at the end.
  const std::string name = slips.entry(*current).name;
  const SlipView view = viewSlip(folder_, name);
  // A refusal leaves the viewer's previous content in place and emits no slipViewed.
  if (view.outcome.refused) {
    tellOutcome(user_, view.outcome);
    return;
  }
  // A slip whose file has gone shows nothing.
  if (!view.shown) return;

  // The colour ranges come from viewSlip together with this text, so they must be applied to it
  // unaltered, before the conversion to HTML.
  RichTextDocument coloured(view.text);
  for (const ColouredRange& range : view.colours) {
    coloured.colourRange(range.start, range.count, range.colour);
  }
  QTextEdit* viewer = &viewer_;
  // Hidden while its content is replaced, so the empty state in between is not painted. Any exit
  // added before show() would leave the viewer invisible.
  viewer->hide();
  viewer->clear();
  viewer->setHtml(QString::fromStdString(coloured.toHtml()));
  viewer->show();
  // Receivers get the plain slip text rather than the coloured HTML, and get it before any message
  // box.
  emit slipViewed(QString::fromStdString(name), QString::fromStdString(view.text));
  tellOutcome(user_, view.outcome);
}

void SlipListFeature::showHint() {
  // The length is passed with the pointer, so the hint need not end in a null character.
  viewer_.setPlainText(
      QString::fromUtf8(kSlipViewerHint.data(), static_cast<qsizetype>(kSlipViewerHint.size())));
}

// Here and in invertChecks the hint replaces whatever slip the viewer was showing.
void SlipListFeature::checkAll() {
  slips_.checkAll();
  slipListModel_.refresh();
  showHint();
}

void SlipListFeature::invertChecks() {
  slips_.invertChecks();
  slipListModel_.refresh();
  showHint();
}

void SlipListFeature::removeUnchecked() {
  // A question comes back only when deleteAllQuestion finds reason to ask; otherwise the removal
  // goes ahead at once. Answering no leaves list, files and viewer untouched.
  if (const auto question = deleteAllQuestion(slips_)) {
    if (!user_.dialogs().confirmDefaultNo(*question)) return;
  }
  const Outcome outcome = slips_.deleteUnchecked(folder_);
  slipListModel_.refresh();
  // After a refusal the viewer keeps the slip it shows.
  if (!outcome.refused) showHint();
  tellOutcome(user_, outcome);
  tellSkippedSteps(user_, outcome, "以下投注单文件未能删除，仍留在列表中：");
}

void SlipListFeature::optimise() {
  TaskRunner& runner = runner_;
  // Checked before the question, so the user is not asked about a job that could not start.
  if (runner.running()) return;
  // Either the range question to ask or the outcome that explains why optimising cannot begin.
  const Result<RangeQuestion> preparation = prepareOptimise(slips_);
  if (!preparation) {
    tellOutcome(user_, preparation.outcome());
    return;
  }
  const RangeQuestion& question = *preparation;
  const std::optional<std::string> answer =
      user_.dialogs().input(question.prompt, question.title, question.defaultAnswer);
  // Cancelling, or an answer without a hyphen, ends the command silently: "10-20" goes on, "10"
  // does not.
  if (!answer || !contains(*answer, "-")) return;

  OptimiseRequest request;
  request.answer = answer;
  // The target issue and the author are worked out on the window thread, so the worker needs
  // neither the history display nor the user name.
  request.targetIssue = targetIssue(history_.history(), localToday().year);
  request.author = todaysAuthor(userName_);
  // The checked slips as they are now are read; the list itself takes the
  // new slip when it is written.
  runner.start<Outcome>(
      this,
      [slips = slips_, folder = folder_,
       request = std::move(request)](const TaskControl& control) mutable {
        // The control is available only inside the running job, so the request is completed here.
        request.control = control;
        return optimiseSlips(slips, folder, request);
      },
      [this](TaskOutcome<Outcome> ended) {
        if (ended.failed()) {
          if (!ended.closing) tellOutcome(user_, Outcome::refusal(ended.failure));
          return;
        }
        // A cancelled job that returned normally also comes this way, so slips it reports as
        // written still enter the list. The same holds when the window is closing; only the
        // message is dropped then.
        for (const std::string& name : ended.value->newSlips) slips_.addOrSelect(name);
        slipListModel_.refresh();
        if (!ended.closing) tellOutcome(user_, *ended.value);
      },
      {.grid = false, .slips = true});
}

void SlipListFeature::convert(SlipConversion conversion) {
  // Works on the live list in the window thread, so the callback may open a dialog directly. The
  // core function gets its yes or no through it and needs no access to the window.
  const Outcome outcome = convertSlips(
      slips_, folder_, conversion, todaysAuthor(userName_),
      [this](const std::string& question) { return user_.dialogs().confirmDefaultNo(question); });
  slipListModel_.refresh();
  tellOutcome(user_, outcome);
}

void SlipListFeature::checkPrizes() {
  // The qualified name is needed: inside the class, plain checkPrizes would find this member
  // function, which takes no arguments.
  const PrizeCheckOutcome result =
      tolvane::checkPrizes(slips_, folder_, history_.history(), shortDateText(localToday()));
  slipListModel_.refresh();
  // A refused check shows its message and presents no report.
  if (result.outcome.refused) {
    tellOutcome(user_, result.outcome);
    return;
  }
  reports_.present(result.fileToOpen, result.report, "投单兑奖报告");
  // The outcome's own message is told only when the results page is to be opened; otherwise the
  // report is the whole answer.
  if (!result.openResultsPage) return;
  tellOutcome(user_, result.outcome);
  openResultsPage();
}

void SlipListFeature::openResultsPage() {
  // A convenience after a win: never a box in the way of the report. The
  // address is asked for where the user asks for a page.
  const Result<std::string> site = readSiteAddress(settings_, settings::kResultsSite);
  // With no usable address the step is dropped without a message, and the report already presented
  // stays as it is.
  if (!site) return;
  openPageInBrowser(user_, resultsIndexAddress(*site));
}

}  // namespace tolvane
