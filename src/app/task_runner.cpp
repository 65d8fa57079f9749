#include "app/task_runner.h"

#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QWidget>
#include <algorithm>

namespace tolvane {

TaskRunner::TaskRunner(QWidget& window, QProgressBar& progressBar)
    : window_(window), progressBar_(progressBar) {
  cancelButton_ = new QPushButton(QString::fromUtf8("取消"), progressBar.parentWidget());
  cancelButton_->setObjectName(QStringLiteral("cancelTask"));
  cancelButton_->setAccessibleName(QString::fromUtf8("取消正在进行的操作"));
  cancelButton_->setToolTip(QString::fromUtf8("取消（Esc）"));
  cancelButton_->hide();
  connect(cancelButton_, &QPushButton::clicked, this, &TaskRunner::cancel);
  escape_ = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
  escape_->setContext(Qt::WindowShortcut);
  escape_->setEnabled(false);
  connect(escape_, &QShortcut::activated, this, &TaskRunner::cancel);
}

TaskRunner::~TaskRunner() {
  // The window is going away under a running job (closing waits for it):
  // stop the work and wait, so that the worker outlives nothing it uses.
  // What it posted meanwhile dies with this object, unrun.
  cancel_ = true;
  if (worker_.joinable()) worker_.join();
}

bool TaskRunner::startJob(std::function<void(const TaskControl&)> work,
                          std::function<void(const JobEnd&)> finished) {
  if (running_) return false;
  running_ = true;
  cancel_ = false;
  done_ = 0;
  total_ = 0;
  progressPosted_ = false;
  finished_ = std::move(finished);

  progressBar_.setRange(0, 100);
  progressBar_.setValue(0);
  // The button sits at the right end of the progress strip, above it when
  // the strip is thin.
  const QSize size = cancelButton_->sizeHint();
  const QRect strip = progressBar_.geometry();
  const int height = std::max(size.height(), strip.height());
  cancelButton_->setGeometry(strip.right() - size.width(), std::max(0, strip.bottom() + 1 - height),
                             size.width(), height);
  cancelButton_->setEnabled(true);
  cancelButton_->show();
  cancelButton_->raise();
  escape_->setEnabled(true);
  emit runningChanged(true);

  TaskControl control;
  control.cancelled = [this] { return cancel_.load(); };
  control.progress = [this](int done, int total) {
    done_ = done;
    total_ = total;
    // One repaint request at a time, however fast the work reports.
    if (!progressPosted_.exchange(true)) post([this] { showProgress(); });
  };
  worker_ = std::thread([this, work = std::move(work), control = std::move(control)] {
    JobEnd end;
    try {
      work(control);
    } catch (...) {
      // Whatever the fault, the window carries on and says so in its own words.
      end.failure = std::string(kTaskFailedText);
    }
    post([this, end = std::move(end)]() mutable { finish(std::move(end)); });
  });
  return true;
}

void TaskRunner::showProgress() {
  progressPosted_ = false;
  const int total = total_.load();
  const int done = done_.load();
  progressBar_.setRange(0, std::max(total, 1));
  progressBar_.setValue(std::clamp(done, 0, std::max(total, 1)));
}

void TaskRunner::cancel() {
  if (!running_) return;
  cancel_ = true;
  cancelButton_->setEnabled(false);
}

void TaskRunner::post(std::function<void()> task) {
  QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

bool TaskRunner::mayClose() {
  if (!running_) return true;
  closeAfter_ = true;
  cancel();
  return false;
}

void TaskRunner::finish(JobEnd end) {
  if (worker_.joinable()) worker_.join();
  running_ = false;
  cancelButton_->hide();
  escape_->setEnabled(false);
  progressBar_.setValue(progressBar_.maximum());
  end.cancelled = cancel_.load();
  end.closing = closeAfter_;
  emit runningChanged(false);
  auto finished = std::move(finished_);
  finished_ = nullptr;
  if (finished) finished(end);
  if (closeAfter_) {
    closeAfter_ = false;
    QMetaObject::invokeMethod(&window_, &QWidget::close, Qt::QueuedConnection);
  }
}

}  // namespace tolvane
