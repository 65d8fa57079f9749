/*
 * Watches the mouse over the history and statistics grids through one event filter. Moves set the
 * history grid's width by way of history_ and are passed on, while a right-button release over the
 * history cells is consumed and leads to manual entry or to the chart page. The filter sits on the
 * viewports because Qt delivers a scroll area's mouse events there, not to the view itself.
 */
#include "app/history/history_grid_mouse.h"

#include <QHeaderView>
#include <QMouseEvent>

#include "app/dialogs.h"
#include "app/feature_services.h"
#include "app/web/browser_page.h"
#include "app/web/site_address_prompt.h"
#include "files/folder_lock.h"
#include "history/manual_entry.h"
#include "net/site_settings.h"
#include "view/frozen_column_table_view.h"
#include "view/history_table_model.h"
#include "view/stats_grid_view.h"

namespace tolvane {
namespace {

// The newest draws whose issue, hovered, widens the grid.
constexpr int kWideningRows = 19;

// Without tracking, Qt sends moves only while a button is held, and hovering would go unnoticed.
void trackMouse(QWidget* widget, QObject* filter) {
  widget->setMouseTracking(true);
  widget->installEventFilter(filter);
}

}  // namespace

HistoryGridMouse::HistoryGridMouse(QObject* parent, FrozenColumnTableView& historyView,
                                   StatsGridView& statsView, UserDialogue& user,
                                   HistoryDisplay& display, const ProgramFolder& folder,
                                   Settings& settings)
    : QObject(parent),
      historyView_(historyView),
      statsView_(statsView),
      user_(user),
      history_(display),
      folder_(folder),
      settings_(settings) {
  FrozenColumnTableView* history = &historyView;
  trackMouse(history->viewport(), this);
  // The frozen issue column forwards its mouse events to the viewport above;
  // it only has to see the moves.
  history->frozenPart()->viewport()->setMouseTracking(true);
  trackMouse(history->horizontalHeader()->viewport(), this);
  trackMouse(history->frozenPart()->horizontalHeader()->viewport(), this);
  StatsGridView* stats = &statsView;
  trackMouse(stats->viewport(), this);
  stats->frozenPart()->viewport()->setMouseTracking(true);
}

bool HistoryGridMouse::eventFilter(QObject* watched, QEvent* event) {
  // Only mouse events reach the views: the filter also sees the
  // events of the window's own destruction.
  if (event->type() != QEvent::MouseMove && event->type() != QEvent::MouseButtonRelease)
    return QObject::eventFilter(watched, event);
  FrozenColumnTableView* history = &historyView_;
  if (event->type() == QEvent::MouseMove) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (watched == history->viewport()) {
      hoverHistory(mouse->position().toPoint());
    } else if (watched == statsView_.viewport()) {
      history_.setHistoryWidthTwips(HistoryDisplay::kDesignWidthTwips);
    } else if (watched == history->horizontalHeader()->viewport() ||
               watched == history->frozenPart()->horizontalHeader()->viewport()) {
      // A viewport's parent is its header, which can map the position to a column. Only the issue
      // heading narrows the grid; moves over the other headings leave the width as it is.
      const auto* header = static_cast<QHeaderView*>(static_cast<QWidget*>(watched)->parent());
      if (header->logicalIndexAt(mouse->position().toPoint()) == 0)
        history_.setHistoryWidthTwips(HistoryDisplay::kDesignWidthTwips);
    }
  } else if (event->type() == QEvent::MouseButtonRelease && watched == history->viewport()) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::RightButton) {
      const QPoint pos = mouse->position().toPoint();
      const QModelIndex index = history->indexAt(pos);
      // Below the last row there is no index, but the x position still names a column, so a right
      // click under column 1 also enters a draw. Past the last column columnAt gives -1, which
      // opens the chart page.
      const int column = index.isValid() ? index.column() : history->columnAt(pos.x());
      if (column == 1) {
        enterDrawManually();
      } else {
        openChartPage();
      }
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

void HistoryGridMouse::hoverHistory(const QPoint& viewportPos) {
  FrozenColumnTableView* history = &historyView_;
  const QModelIndex index = history->indexAt(viewportPos);
  // Over the digits the width stays as it is, so a widened grid can be read across.
  if (!index.isValid() || index.column() != 0) return;
  const int rows = history_.historyModel().rowCount();
  // With 100 rows the limit is 81, so rows 81 to 99 widen the grid; with 19 rows or fewer the
  // limit is not above 0 and each row does. An empty history narrows it.
  const bool newest =
      !history_.historyModel().history().empty() && index.row() >= rows - kWideningRows;
  history_.setHistoryWidthTwips(newest ? HistoryDisplay::kWideWidthTwips
                                       : HistoryDisplay::kDesignWidthTwips);
}

// Runs from the busy check through the prompt to the new row; each early return leaves the model
// untouched.
void HistoryGridMouse::enterDrawManually() {
  // An update, import or upgrade holds the history file.
  if (history_.historyBusy()) {
    user_.dialogs().information(kBusyText);
    return;
  }
  HistoryTableModel& model = history_.historyModel();
  const ManualEntryPrompt prompt = manualEntryPrompt(model.history());
  const std::optional<std::string> answer =
      user_.dialogs().input(prompt.prompt, prompt.title, prompt.defaultAnswer);
  if (!answer) return;
  // The qualifier is needed: inside the class the plain name finds this method, not the free
  // function.
  const Result<DrawRecord> added = tolvane::enterDrawManually(folder_, *answer);
  if (!added) {
    // A refusal without a cue is an answer of the wrong length: let it pass.
    if (added.outcome().cue == SoundCue::None) return;
    user_.playCue(added.outcome().cue);
    user_.dialogs().information(added.message());
    return;
  }
  // Reached only once the draw was accepted. The row must be appended before scrolling, or the
  // grid would stop at the previous draw.
  model.appendDraw(*added, NewRowLook::ManualEntry);
  history_.scrollHistoryToLatest();
  // The count in the caption would otherwise stay one short until the
  // next start.
  history_.refreshCaption();
}

void HistoryGridMouse::openChartPage() {
  const auto site = siteAddressOrAsk(user_.dialogs(), settings_, settings::kChartSite);
  // Without an address no page is opened.
  if (!site) return;
  openPageInBrowser(user_, chartPageOfSite(*site));
}

}  // namespace tolvane
