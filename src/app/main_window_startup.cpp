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
#include "files/ini_store.h"
#include "files/text_file.h"
#include "history/history_file.h"
#include "slips/snapshot_file.h"
#include "stats/random_regrouping.h"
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

// The number a text starts with, as the settings store's readers take it:
// leading blanks skipped, an optional sign, digits; anything else reads as 0.
long leadingNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (value > 100'000'000) break;  // positions and indexes are far smaller
    value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

std::string pair(QPoint point) {
  return std::to_string(point.x()) + "|" + std::to_string(point.y());
}

}  // namespace

bool MainWindow::start() {
  const auto startTime = std::chrono::steady_clock::now();

  folder_.createDataFolders();

  windowLock_ = WindowLock::acquire(folder_);
  if (!windowLock_) {
    dialogs_.information(kSecondWindowText);
    return false;
  }
  // A command-line command that started writing before this window took the
  // folder finishes before anything is read.
  if (!WriteLock::acquire(folder_, std::chrono::seconds(30))) {
    dialogs_.information(kWriteBusyText);
    windowLock_.reset();
    return false;
  }
  settingsReadable_ = readFileBytesChecked(folder_.settingsFile()).ok();
  snapshotReadable_ = readFileBytesChecked(folder_.snapshotFile()).ok();
  if (const auto unreadable = folder_.unreadableDataFiles(); !unreadable.empty()) {
    std::string text = "以下数据文件无法读取，本次运行不会改写它们：";
    for (const std::string& failure : unreadable) text += "\n" + failure;
    dialogs_.information(text);
  }

  userName_ = readIniValue(kUserSection, kUserKey, folder_.userFile());
  if (userName_.empty()) {
    const std::optional<std::string> answer = dialogs_.input("您叫什么名字？请输入您的正确姓名。");
    if (!answer || answer->empty()) {
      windowLock_.reset();
      return false;
    }
    userName_ = *answer;
    if (const WriteResult written =
            writeIniValue(kUserSection, kUserKey, userName_, folder_.userFile());
        !written) {
      dialogs_.information("用户名保存失败：" + written.message());
    }
  }

  restoreSettings();
  fillItemList();
  loadHistory();

  if (readIniValue(kSettingsSection, "随1", folder_.settingsFile()).empty()) {
    // Failure here is told when the user regroups or runs the statistics.
    (void)随机分组(folder_.settingsFile());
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
  const auto& settings = folder_.settingsFile();
  const auto value = [&](std::string_view key) {
    return readIniValue(kSettingsSection, key, settings);
  };

  const std::pair<const char*, QWidget*> positions[] = {
      {"jh", frameJh_}, {"cs", frame1_}, {"f3", frame3_}, {"zst", frameZst_}};
  for (const auto& [key, panel] : positions) {
    const std::vector<std::string> parts = splitText(value(key), '|');
    if (parts.size() != 2) continue;
    movePanelTwips(panel, static_cast<int>(leadingNumber(parts[0])),
                   static_cast<int>(leadingNumber(parts[1])));
  }

  text3_->setText(QString::fromStdString(value("t3")));
  if (text3_->text().isEmpty()) text3_->setText(QStringLiteral("1"));

  // Setting a box runs its reaction as a click would; the designed state
  // (unchecked) runs nothing.
  if (leadingNumber(value("c1")) != 0) check1_->setChecked(true);
  if (leadingNumber(value("c3")) != 0) check3_->setChecked(true);
  if (leadingNumber(value("ch4")) != 0) check4_->setChecked(true);

  ballPanel_.restore(value("hqxz"), value("hqsz"), value("c4"));
  emit settingsRestored();
}

void MainWindow::setItemList(std::vector<std::string> entries) {
  items_.setEntries(std::move(entries));
  itemListModel_->refresh();
}

void MainWindow::fillItemList() {
  items_.setEntries(itemListEntries(folder_.allPatternsFile()));
  items_.restoreSavedIndex(
      leadingNumber(readIniValue(kSettingsSection, "xm", folder_.settingsFile())));
  itemListModel_->refresh();
}

void MainWindow::loadHistory() {
  historyModel_->setHistory(loadHistoryFile(folder_.historyFile()), folder_);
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
  const std::vector<std::string> parts =
      splitText(readIniValue(kSettingsSection, "w", folder_.settingsFile()), '|');
  if (parts.size() < 2) {
    setWindowState(Qt::WindowMaximized);
    return;
  }
  if (parts.size() >= 5) {
    move(scale_.toPixels(static_cast<int>(leadingNumber(parts[1]))),
         scale_.toPixels(static_cast<int>(leadingNumber(parts[2]))));
    resize(scale_.toPixels(static_cast<int>(leadingNumber(parts[3]))),
           scale_.toPixels(static_cast<int>(leadingNumber(parts[4]))));
  }
  switch (leadingNumber(parts[0])) {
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
}

void MainWindow::addTrayIcon() {
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
  tray_ = new QSystemTrayIcon(windowIcon(), this);
  QString tip = windowTitle().section(QLatin1Char('-'), 0, 0);
  tray_->setToolTip(tip.left(static_cast<int>(kTrayTipLimit)));
  connect(tray_, &QSystemTrayIcon::activated, this, &MainWindow::onTrayActivated);
  tray_->show();
}

bool MainWindow::trayAvailable() const { return tray_ != nullptr && tray_->isVisible(); }

void MainWindow::closeEvent(QCloseEvent* event) {
  // A disabled window still has its close button; a run in progress would
  // otherwise be cut off with its results half written.
  if (running_) {
    event->ignore();
    return;
  }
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
  const auto& settings = folder_.settingsFile();
  std::vector<std::string> failures;
  const auto write = [&](std::string_view key, const std::string& value) {
    if (!settingsReadable_) return;  // told at start; never written over
    if (const WriteResult written = writeIniValue(kSettingsSection, key, value, settings);
        !written) {
      failures.push_back(written.message());
    }
  };
  write("c4", ballPanel_.orderCaption());
  write("xm", std::to_string(items_.savedIndex()));
  write("jh", pair(panelPositionTwips(frameJh_)));
  write("cs", pair(panelPositionTwips(frame1_)));
  write("f3", pair(panelPositionTwips(frame3_)));
  write("c1", check1_->isChecked() ? "1" : "0");
  write("c3", check3_->isChecked() ? "1" : "0");
  write("ch4", check4_->isChecked() ? "1" : "0");
  write("t3", text3_->text().toStdString());
  write("zst", pair(panelPositionTwips(frameZst_)));
  if (!isMinimized() && !isHidden()) {
    const int state = isMaximized() ? kMaximisedState : kNormalState;
    write("w", std::to_string(state) + "|" + std::to_string(scale_.toTwips(x())) + "|" +
                   std::to_string(scale_.toTwips(y())) + "|" +
                   std::to_string(scale_.toTwips(width())) + "|" +
                   std::to_string(scale_.toTwips(height())));
  }
  write("hqxz", ballPanel_.litText());
  write("hqsz", ballPanel_.digitText());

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
