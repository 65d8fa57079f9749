// Start and shutdown of the main window.
#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableView>
#include <QTextEdit>
#include <filesystem>

#include "app/dialogs.h"
#include "app/floating_panel.h"
#include "app/main_window.h"
#include "files/elapsed_text.h"
#include "files/program_settings.h"
#include "files/text_file.h"
#include "history/history_file.h"
#include "slips/snapshot_file.h"
#include "stats/random_regrouping.h"
#include "view/frozen_column_table_view.h"
#include "view/history_table_model.h"
#include "view/item_list_model.h"
#include "view/slip_list_model.h"
#include "view/stats_table_model.h"

namespace tolvane {

namespace {

constexpr int kNormalState = 0;
constexpr int kMinimisedState = 1;
constexpr int kMaximisedState = 2;
constexpr size_t kTrayTipLimit = 63;

TwipsPoint twipsPoint(QPoint point) { return {point.x(), point.y()}; }

}  // namespace

bool MainWindow::start() {
  const auto startTime = std::chrono::steady_clock::now();

  // The window's lock, the settings and the slips all live in data\3d: a
  // window that cannot make it could not hold the folder, so it says which
  // folder failed and why (rather than that it cannot be locked) and ends.
  if (const Outcome made = folder_.createDataFolders(); made.refused) {
    dialogs_.information(made.message);
    return false;
  }

  Result<WindowLock> windowLock = WindowLock::acquire(folder_);
  if (!windowLock) {
    dialogs_.information(windowLock.message());
    return false;
  }
  windowLock_ = std::move(windowLock).value();
  // A command-line command that started writing before this window took the
  // folder finishes before anything is read.
  if (const Result<WriteLock> writing = WriteLock::acquire(folder_, std::chrono::seconds(30));
      !writing) {
    dialogs_.information(writing.message());
    windowLock_.reset();
    return false;
  }
  settings_ = Settings::read(folder_);
  snapshotReadable_ = readFileBytesChecked(folder_.snapshotFile()).ok();
  if (const auto unreadable = folder_.unreadableDataFiles(); !unreadable.empty()) {
    std::string text = "以下数据文件无法读取，本次运行不会改写它们：";
    for (const std::string& failure : unreadable) text += "\n" + failure;
    dialogs_.information(text);
  }

  userName_ = settings_.stored(settings::kUserName);
  if (userName_.empty()) {
    const std::optional<std::string> answer = dialogs_.input("您叫什么名字？请输入您的正确姓名。");
    if (!answer || answer->empty()) {
      windowLock_.reset();
      return false;
    }
    userName_ = *answer;
    if (const WriteResult written = settings_.set(settings::kUserName, userName_); !written) {
      dialogs_.information("用户名保存失败：" + written.message());
    }
  }

  restoreSettings();
  fillItemList();
  loadHistory();

  if (settings_.readable(SettingsFileId::Program)) {
    // Failure here is told when the user regroups or runs the statistics.
    (void)repairRandomGroupings(settings_);
  }

  progress_->setValue(progress_->maximum());
  addTrayIcon();
  restoreWindowPlacement();
  setPanelText(1, "■启动用时：" + elapsedText(startTime, std::chrono::steady_clock::now()));
  started_ = true;
  playCue(SoundCue::Ok);
  return true;
}

void MainWindow::restoreSettings() {
  const Settings& settings = settings_;
  const std::pair<const SettingKey&, QWidget*> positions[] = {
      {settings::kPlanPanel, planFrame_},
      {settings::kParameterPanel, parameterFrame_},
      {settings::kBallPanel, ballPanelFrame_},
      {settings::kChartPanel, chartWindowFrame_}};
  for (const auto& [key, panel] : positions) {
    if (const auto point = readPanelPosition(settings, key))
      movePanelTwips(panel, point->left, point->top);
  }

  omissionDrawsBox_->setText(QString::fromStdString(savedOmissionCountText(settings)));

  // Setting a box runs its reaction as a click would; the designed state
  // (unchecked) runs nothing.
  if (readWholeSetting(settings, settings::kBallPanelShown).value != 0)
    ballPanelCheck_->setChecked(true);
  if (readWholeSetting(settings, settings::kToolTipsOff).value != 0) noTipsCheck_->setChecked(true);
  if (readWholeSetting(settings, settings::kSoundOff).value != 0) noSoundsCheck_->setChecked(true);

  // Empty values leave the panel as designed.
  ballPanel_.restore(settings.stored(settings::kLitBalls), settings.stored(settings::kBallDigits),
                     settings.stored(settings::kBallOrder));
  emit settingsRestored();
}

void MainWindow::setItemList(std::vector<std::string> entries) {
  items_.setEntries(std::move(entries));
  itemListModel_->refresh();
}

void MainWindow::fillItemList() {
  items_.setEntries(itemListEntries(folder_.allPatternsFile()));
  items_.restoreSavedIndex(
      static_cast<long>(readWholeSetting(settings_, settings::kSelectedItem).value));
  itemListModel_->refresh();
}

void MainWindow::loadHistory() {
  HistoryFileRead read = readHistoryFile(folder_.historyFile());
  // An unreadable file was told with the other data files.
  if (read.damaged) dialogs_.information(read.failure);
  historyModel_->setHistory(std::move(read.history), folder_);
  setWindowTitle(QString::fromStdString(captionText(historyModel_->history().count())));
  restoreSnapshot();
  scrollHistoryToLatest();
}

void MainWindow::restoreSnapshot() {
  const Snapshot snapshot = readSnapshotFile(folder_.snapshotFile());
  setPanelText(2, snapshot.panel2);
  setPanelText(3, snapshot.panel3);
  slips_ = SlipList(snapshot.slipNames);
  slipListModel_->refresh();
  slipViewer_->setPlainText(
      QString::fromUtf8(kSlipViewerHint.data(), static_cast<qsizetype>(kSlipViewerHint.size())));
  statsGrid_.setRows(snapshot.rows);
  statsModel_->refresh();
}

void MainWindow::restoreWindowPlacement() {
  const auto placement = readWindowPlacement(settings_);
  if (!placement) {
    setWindowState(Qt::WindowMaximized);
    return;
  }
  if (placement->geometry) {
    const auto& [left, top, width, height] = *placement->geometry;
    move(scale_.toPixels(left), scale_.toPixels(top));
    resize(scale_.toPixels(width), scale_.toPixels(height));
  }
  switch (placement->state) {
    case kMaximisedState:
      setWindowState(Qt::WindowMaximized);
      break;
    case kMinimisedState:
      setWindowState(Qt::WindowMinimized);
      break;
    default:
      setWindowState(Qt::WindowNoState);
      break;
  }
}

void MainWindow::showStarted() {
  if (windowState() & Qt::WindowMaximized) {
    showMaximized();
  } else if (windowState() & Qt::WindowMinimized) {
    showMinimized();
  } else {
    showNormal();
  }
  scrollHistoryToLatest();
  // The keys start in the history grid, on the newest draw.
  history_->setFocus(Qt::ActiveWindowFocusReason);
}

void MainWindow::addTrayIcon() {
  // The window's own icon (QWidget::windowIcon, set at construction); an
  // icon-less entry would be invisible in the tray.
  tray_ = new QSystemTrayIcon(QWidget::windowIcon(), this);
  QString tip = windowTitle().section(QLatin1Char('-'), 0, 0);
  tray_->setToolTip(tip.left(static_cast<int>(kTrayTipLimit)));
  connect(tray_, &QSystemTrayIcon::activated, this, &MainWindow::onTrayActivated);
  // Without a tray to show it in, the entry stays hidden and minimising
  // keeps the window on the task bar (trayAvailable()).
  if (QSystemTrayIcon::isSystemTrayAvailable()) tray_->show();
}

bool MainWindow::trayAvailable() const { return tray_ != nullptr && tray_->isVisible(); }

void MainWindow::closeEvent(QCloseEvent* event) {
  for (const auto& mayClose : closeGuards_) {
    if (!mayClose()) {
      event->ignore();
      return;
    }
  }
  const bool wasStarted = started_;
  shutdown();
  event->accept();
  if (wasStarted) emit closedForGood();
}

void MainWindow::shutdown() {
  if (!started_ || shutDown_) return;
  shutDown_ = true;

  // Only this window's own threads can write here now; the lock keeps them
  // out while the settings and the snapshot are written.
  const auto writeLock = WriteLock::acquire(folder_);
  std::vector<std::string> failures;
  // Every setting in one write: a crash or a full disk leaves the settings
  // of the last run or of this one, never a mix.
  const auto writeSettings = [&](SettingsEdit& edit) {
    const auto position = [&](const QWidget* panel) {
      return panelPositionText(twipsPoint(panelPositionTwips(panel)));
    };
    edit.set(settings::kBallOrder, ballPanel_.orderCaption());
    edit.set(settings::kSelectedItem, wholeSettingText(items_.savedIndex()));
    edit.set(settings::kPlanPanel, position(planFrame_));
    edit.set(settings::kParameterPanel, position(parameterFrame_));
    edit.set(settings::kBallPanel, position(ballPanelFrame_));
    edit.set(settings::kBallPanelShown, ballPanelCheck_->isChecked() ? "1" : "0");
    edit.set(settings::kToolTipsOff, noTipsCheck_->isChecked() ? "1" : "0");
    edit.set(settings::kSoundOff, noSoundsCheck_->isChecked() ? "1" : "0");
    edit.set(settings::kOmissionCount, omissionDrawsBox_->text().toStdString());
    edit.set(settings::kChartPanel, position(chartWindowFrame_));
    if (!isMinimized() && !isHidden()) {
      const int state = isMaximized() ? kMaximisedState : kNormalState;
      edit.set(settings::kWindowPlacement,
               windowPlacementText(state, {scale_.toTwips(x()), scale_.toTwips(y()),
                                           scale_.toTwips(width()), scale_.toTwips(height())}));
    }
    edit.set(settings::kLitBalls, ballPanel_.litText());
    edit.set(settings::kBallDigits, ballPanel_.digitText());
  };
  if (!settings_.readable(SettingsFileId::Program)) {
    // Told at start; never written over.
  } else if (const WriteResult written = settings_.change(SettingsFileId::Program, writeSettings);
             !written) {
    failures.push_back(written.message());
  }

  Snapshot snapshot;
  snapshot.panel2 = panelText(2).toStdString();
  snapshot.panel3 = panelText(3).toStdString();
  snapshot.slipNames = slips_.names();
  snapshot.rows = statsGrid_.cellTexts();
  if (!snapshotReadable_) {
    // Told at start; never written over.
  } else if (const WriteResult written = writeSnapshotFile(folder_.snapshotFile(), snapshot);
             !written) {
    failures.push_back(written.message());
  }

  std::error_code error;
  std::filesystem::remove(folder_.downloadFile(), error);

  if (tray_ != nullptr) {
    tray_->hide();
    tray_->deleteLater();
    tray_ = nullptr;
  }

  windowLock_.reset();

  // Settings that could not be saved would silently come back old at the next
  // start; say so once.
  if (!failures.empty()) {
    std::string text = "设置未能全部保存：";
    for (const std::string& failure : failures) text += "\n" + failure;
    dialogs_.information(text);
  }
}

}  // namespace tolvane
