#include "app/slips/slip_list_feature.h"

#include <QCoreApplication>
#include <QListView>
#include <QMouseEvent>
#include <QProgressBar>
#include <QTextEdit>

#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/slips/outcome_display.h"
#include "base/calendar_date.h"
#include "net/site_settings.h"
#include "slips/prize_check.h"
#include "slips/slip_name.h"
#include "slips/slip_optimiser.h"
#include "slips/slip_view.h"
#include "text/rich_text_document.h"
#include "view/slip_list_model.h"

namespace tolvane {

namespace {

constexpr std::string_view kResultsPagePath = "/kaijiang/3d/";

SlipAuthor todaysAuthor(const MainWindow& window) {
  return {window.userName(), shortDateText(localToday())};
}

}  // namespace

SlipListFeature::SlipListFeature(MainWindow& window) : QObject(&window), window_(window) {
  // Installed after the window's own filter, so this one sees the release
  // first; the window's filter still opens the context menu on the right button.
  window.slipListView()->viewport()->installEventFilter(this);

  window.setCommandHandler(Command::CheckAllSlips, [this] { checkAll(); });
  window.setCommandHandler(Command::InvertSlipChecks, [this] { invertChecks(); });
  window.setCommandHandler(Command::RemoveUncheckedSlips, [this] { removeUnchecked(); });
  window.setCommandHandler(Command::OptimiseSlips, [this] { optimise(); });
  window.setCommandHandler(Command::StraightToGroup,
                           [this] { convert(SlipConversion::StraightToGroup); });
  window.setCommandHandler(Command::GroupToStraight,
                           [this] { convert(SlipConversion::GroupToStraight); });
  window.setCommandHandler(Command::PrizeCheck, [this] { checkPrizes(); });
}

bool SlipListFeature::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() != Qt::RightButton && window_.isEnabled()) {
    // The press has made the entry under the mouse current; the release shows
    // it. The view still gets the release (a click on the box toggles it).
    viewCurrentSlip();
  }
  return QObject::eventFilter(watched, event);
}

void SlipListFeature::viewCurrentSlip() {
  const SlipList& slips = window_.slips();
  const std::optional<size_t> current = slips.current();
  if (!current) return;
  const std::string name = slips.entry(*current).name;
  const SlipView view = viewSlip(window_.folder(), name);
  if (view.outcome.refused) {
    tellOutcome(window_, view.outcome);
    return;
  }
  // A slip whose file has gone shows nothing.
  if (!view.shown) return;

  RichTextDocument coloured(view.text);
  for (const ColouredRange& range : view.colours) {
    coloured.colourRange(range.start, range.count, range.colour);
  }
  QTextEdit* viewer = window_.slipViewer();
  viewer->hide();
  viewer->clear();
  viewer->setHtml(QString::fromStdString(coloured.toHtml()));
  viewer->show();
  emit window_.slipViewed(QString::fromStdString(name), QString::fromStdString(view.text));
  tellOutcome(window_, view.outcome);
}

void SlipListFeature::showHint() {
  window_.slipViewer()->setPlainText(
      QString::fromUtf8(kSlipViewerHint.data(), static_cast<qsizetype>(kSlipViewerHint.size())));
}

void SlipListFeature::checkAll() {
  window_.slips().checkAll();
  window_.slipListModel().refresh();
  showHint();
}

void SlipListFeature::invertChecks() {
  window_.slips().invertChecks();
  window_.slipListModel().refresh();
  showHint();
}

void SlipListFeature::removeUnchecked() {
  const OperationOutcome outcome = window_.slips().deleteUnchecked(window_.folder());
  window_.slipListModel().refresh();
  if (!outcome.refused) showHint();
  tellOutcome(window_, outcome);
  tellSkippedSteps(window_, outcome, "以下投注单文件未能删除，仍留在列表中：");
}

void SlipListFeature::optimise() {
  SlipList& slips = window_.slips();
  const OptimisePreparation preparation = prepareOptimise(slips);
  if (preparation.refusal) {
    tellOutcome(window_, *preparation.refusal);
    return;
  }
  const RangeQuestion& question = preparation.question;
  const std::optional<std::string> answer =
      window_.dialogs().input(question.prompt, question.title, question.defaultAnswer);
  if (!answer || !containsText(*answer, "-")) return;

  QProgressBar* progress = window_.progressBar();
  progress->setRange(0, 3);
  progress->setValue(0);
  OptimiseRequest request;
  request.answer = answer;
  request.targetIssue = targetIssue(window_.history(), localToday().year);
  request.author = todaysAuthor(window_);
  request.progress = [progress](int stage) {
    progress->setValue(stage);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  const OperationOutcome outcome = optimiseSlips(slips, window_.folder(), request);
  window_.slipListModel().refresh();
  tellOutcome(window_, outcome);
}

void SlipListFeature::convert(SlipConversion conversion) {
  const OperationOutcome outcome = convertSlips(
      window_.slips(), window_.folder(), conversion, todaysAuthor(window_),
      [this](const std::string& question) { return window_.dialogs().confirmDefaultNo(question); });
  window_.slipListModel().refresh();
  tellOutcome(window_, outcome);
}

void SlipListFeature::checkPrizes() {
  const PrizeCheckOutcome result = tolvane::checkPrizes(
      window_.slips(), window_.folder(), window_.history(), shortDateText(localToday()));
  window_.slipListModel().refresh();
  if (result.outcome.refused) {
    tellOutcome(window_, result.outcome);
    return;
  }
  if (!window_.reports().present(result.fileToOpen, result.report, "投单兑奖报告")) {
    window_.playCue(SoundCue::Error);
    window_.dialogs().information("兑奖报告未能打开：" + result.fileToOpen.string());
  }
  if (!result.openResultsPage) return;
  tellOutcome(window_, result.outcome);
  openResultsPage();
}

void SlipListFeature::openResultsPage() {
  // A convenience after a win: never a box in the way of the report. The
  // address is asked for where the user asks for a page.
  const SiteAddress site = readSiteAddress(window_.folder(), kResultsSiteKey);
  if (site.address.empty()) return;
  const std::string page = site.address + std::string(kResultsPagePath);
  if (!window_.desktop().openUrl(page)) {
    window_.dialogs().information("无法在浏览器中打开开奖结果网页：" + page);
  }
}

}  // namespace tolvane
