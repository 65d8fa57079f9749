/*
 * Runs one piece of network work at a time on its own thread and keeps the window's progress bar,
 * cancel button and Esc key in step with it. The worker touches no widget: it reads the atomic
 * cancel flag and posts everything else to the window thread as queued calls. Its last post is
 * finish, which joins the thread and restores the window before the caller's callback runs.
 */
#include "app/update/network_job.h"

#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>

#include "app/main_window.h"

namespace tolvane {

NetworkJob::NetworkJob(MainWindow& window) : window_(window) {
  cancelButton_ = new QPushButton(QString::fromUtf8("取消"), window.clientArea());
  cancelButton_->setObjectName(QStringLiteral("cancelNetworkJob"));
  cancelButton_->setAccessibleName(QString::fromUtf8("取消正在进行的网络操作"));
  cancelButton_->setToolTip(QString::fromUtf8("取消（Esc）"));
  cancelButton_->hide();
  connect(cancelButton_, &QPushButton::clicked, this, &NetworkJob::cancel);
  escape_ = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
  escape_->setContext(Qt::WindowShortcut);
  escape_->setEnabled(false);
  connect(escape_, &QShortcut::activated, this, &NetworkJob::cancel);
  // A close during a job is turned down and remembered; finish closes the window again once the
  // job has ended.
  window.addCloseGuard([this] {
    if (!running_) return true;
    closeAfter_ = true;
    cancel();
    return false;
  });
}

NetworkJob::~NetworkJob() {
  // The window is going away under a running job (it normally waits for
  // it): end the transfer and wait, so that nothing outlives its data.
  cancel_ = true;
  if (thread_.joinable()) thread_.join();
}

bool NetworkJob::start(std::function<void(const DownloadHooks&)> work,
                       std::function<void()> finished) {
  if (running_) return false;
  running_ = true;
  cancel_ = false;
  percent_ = -1;
  finished_ = std::move(finished);
  window_.setHistoryBusy(true);

  QProgressBar* bar = window_.progressBar();
  bar->setRange(0, 100);
  bar->setValue(0);
  // The button sits at the right end of the progress strip, above it when
  // the strip is thin.
  const QSize size = cancelButton_->sizeHint();
  const QRect strip = bar->geometry();
  // QRect::bottom() is the last row inside, hence the + 1. A strip at 100, 16 high, with a 24 high
  // button gives 116 - 24 = 92, so both end at the same row.
  cancelButton_->setGeometry(
      strip.right() - size.width(),
      std::max(0, strip.bottom() + 1 - std::max(size.height(), strip.height())), size.width(),
      std::max(size.height(), strip.height()));
  cancelButton_->show();
  cancelButton_->raise();
  escape_->setEnabled(true);

  DownloadHooks hooks;
  hooks.cancelled = [this] { return cancel_.load(); };
  // 300 of 1200 bytes give 25. The product is taken in 64 bits, since 50,000,000 * 100 would
  // overflow 32; an unknown total of 0 shows as 0.
  hooks.progress = [this](uint32_t bytesIn, uint32_t totalBytes) {
    const int percent =
        totalBytes == 0
            ? 0
            : static_cast<int>(std::min<uint64_t>(100, uint64_t{bytesIn} * 100 / totalBytes));
    // Only a changed figure is posted, which spares the window's event queue. The start value -1
    // lets a first 0 through.
    if (percent_.exchange(percent) == percent) return;
    post([this, percent] { window_.progressBar()->setValue(percent); });
  };
  thread_ = std::thread([this, work = std::move(work), hooks] {
    work(hooks);
    post([this] { finish(); });
  });
  return true;
}

void NetworkJob::cancel() {
  if (!running_) return;
  cancel_ = true;
  cancelButton_->setEnabled(false);
}

void NetworkJob::post(std::function<void()> task) {
  QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

void NetworkJob::finish() {
  if (thread_.joinable()) thread_.join();
  running_ = false;
  cancelButton_->hide();
  cancelButton_->setEnabled(true);
  escape_->setEnabled(false);
  window_.progressBar()->setValue(window_.progressBar()->maximum());
  window_.setHistoryBusy(false);
  if (finished_) {
    // Moved out before the call, because the callback may start another job and so assign
    // finished_ while it is still running.
    auto finished = std::move(finished_);
    finished_ = nullptr;
    finished();
  }
  // Cleared only after the callback, which can thus still learn from closing() that it should stay
  // quiet.
  if (closeAfter_) {
    closeAfter_ = false;
    QMetaObject::invokeMethod(&window_, &QWidget::close, Qt::QueuedConnection);
  }
}

}  // namespace tolvane
