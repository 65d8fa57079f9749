#include "app/history/history_grid_mouse.h"

#include <QHeaderView>
#include <QMouseEvent>

#include "app/desktop.h"
#include "app/dialogs.h"
#include "app/main_window.h"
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

void trackMouse(QWidget* widget, QObject* filter) {
  widget->setMouseTracking(true);
  widget->installEventFilter(filter);
}

}  // namespace

HistoryGridMouse::HistoryGridMouse(MainWindow& window) : QObject(&window), window_(window) {
  FrozenColumnTableView* history = window.historyView();
  trackMouse(history->viewport(), this);
  // The frozen issue column forwards its mouse events to the viewport above;
  // it only has to see the moves.
  history->frozenPart()->viewport()->setMouseTracking(true);
  trackMouse(history->horizontalHeader()->viewport(), this);
  trackMouse(history->frozenPart()->horizontalHeader()->viewport(), this);
  StatsGridView* stats = window.statsView();
  trackMouse(stats->viewport(), this);
  stats->frozenPart()->viewport()->setMouseTracking(true);
}

bool HistoryGridMouse::eventFilter(QObject* watched, QEvent* event) {
  // Only mouse events reach the window's accessors: the filter also sees the
  // events of the window's own destruction.
  if (event->type() != QEvent::MouseMove && event->type() != QEvent::MouseButtonRelease)
    return QObject::eventFilter(watched, event);
  FrozenColumnTableView* history = window_.historyView();
  if (event->type() == QEvent::MouseMove) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (watched == history->viewport()) {
      hoverHistory(mouse->position().toPoint());
    } else if (watched == window_.statsView()->viewport()) {
      window_.setHistoryWidthTwips(MainWindow::kHistoryDesignWidth);
    } else if (watched == history->horizontalHeader()->viewport() ||
               watched == history->frozenPart()->horizontalHeader()->viewport()) {
      const auto* header = static_cast<QHeaderView*>(static_cast<QWidget*>(watched)->parent());
      if (header->logicalIndexAt(mouse->position().toPoint()) == 0)
        window_.setHistoryWidthTwips(MainWindow::kHistoryDesignWidth);
    }
  } else if (event->type() == QEvent::MouseButtonRelease && watched == history->viewport()) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::RightButton) {
      const QPoint pos = mouse->position().toPoint();
      const QModelIndex index = history->indexAt(pos);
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
  FrozenColumnTableView* history = window_.historyView();
  const QModelIndex index = history->indexAt(viewportPos);
  if (!index.isValid() || index.column() != 0) return;
  const int rows = window_.historyModel()->rowCount();
  const bool newest =
      !window_.historyModel()->history().empty() && index.row() >= rows - kWideningRows;
  window_.setHistoryWidthTwips(newest ? MainWindow::kHistoryWideWidth
                                      : MainWindow::kHistoryDesignWidth);
}

void HistoryGridMouse::enterDrawManually() {
  // An update, import or upgrade holds the history file.
  if (window_.historyBusy()) {
    window_.dialogs().information(kBusyText);
    return;
  }
  HistoryTableModel& model = *window_.historyModel();
  const ManualEntryPrompt prompt = manualEntryPrompt(model.history());
  const std::optional<std::string> answer =
      window_.dialogs().input(prompt.prompt, prompt.title, prompt.defaultAnswer);
  if (!answer) return;
  const Result<DrawRecord> added = tolvane::enterDrawManually(window_.folder(), *answer);
  if (!added) {
    // A refusal without a cue is an answer of the wrong length: let it pass.
    if (added.outcome().cue == SoundCue::None) return;
    window_.playCue(added.outcome().cue);
    window_.dialogs().information(added.message());
    return;
  }
  model.appendDraw(*added, NewRowLook::ManualEntry);
  window_.scrollHistoryToLatest();
  // The count in the caption would otherwise stay one short until the
  // next start.
  window_.refreshCaption();
}

void HistoryGridMouse::openChartPage() {
  const auto site = siteAddressOrAsk(window_.dialogs(), window_.folder(), kChartSiteKey);
  if (!site) return;
  const std::string page = chartPageOfSite(*site);
  if (!window_.desktop().openUrl(page)) window_.dialogs().information("无法打开浏览器访问 " + page);
}

}  // namespace tolvane
