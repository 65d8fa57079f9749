#include "app/task_runner.h"

#include <QEvent>
#include <QMetaObject>
#include <QProgressBar>
#include <QPromise>
#include <QPushButton>
#include <QShortcut>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cassert>
#include <utility>

namespace tolvane {

TaskRunner::TaskRunner(QWidget& window, QProgressBar& progressBar)
    : window_(window), progressBar_(progressBar) {
  pool_.setMaxThreadCount(1);
  // One thread for the window's life: what prepareWorker set up on it
  // stays with the jobs.
  pool_.setExpiryTimeout(-1);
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
  // Qt paces the progress the work reports to a repaint every 40 ms or so.
  connect(&watcher_, &QFutureWatcherBase::progressRangeChanged, &progressBar,
          [bar = &progressBar](int minimum, int maximum) {
            bar->setRange(minimum, std::max(maximum, minimum + 1));
          });
  connect(&watcher_, &QFutureWatcherBase::progressValueChanged, &progressBar,
          &QProgressBar::setValue);
  connect(&watcher_, &QFutureWatcherBase::finished, this, &TaskRunner::finish);
  progressBar.installEventFilter(this);
}

TaskRunner::~TaskRunner() {
  // The window is going away under a running job (closing waits for it):
  // stop the work and wait, so that the worker outlives nothing it uses.
  // What it posted meanwhile dies with its context, unrun.
  cancel_ = true;
  progressBar_.removeEventFilter(this);
  pool_.waitForDone();
}

void TaskRunner::prepareWorker(std::function<void()> preparation) {
  pool_.start(std::move(preparation));
}

bool TaskRunner::startJob(QObject* context, std::function<void(const TaskControl&)> work,
                          std::function<void(const JobEnd&)> finished, TaskScope scope) {
  assert(context != nullptr);
  if (running_) return false;
  running_ = true;
  scope_ = scope;
  cancel_ = false;
  context_ = context;
  finished_ = std::move(finished);
  failure_ = std::make_shared<std::string>();

  watcher_.setFuture(QtConcurrent::run(
      &pool_, [this, work = std::move(work), failure = failure_](QPromise<void>& promise) {
        TaskControl control;
        control.cancelled = [this] { return cancel_.load(); };
        control.progress = [&promise, total = -1](int done, int newTotal) mutable {
          if (newTotal != total) promise.setProgressRange(0, total = newTotal);
          promise.setProgressValue(done);
        };
        try {
          work(control);
        } catch (...) {
          // Whatever the fault, the window carries on and says so in its own words.
          *failure = std::string(kTaskFailedText);
        }
      }));

  // The work is under way before the window shows it: the bar's reset
  // repaints at once, and with it whatever else of the window waits to be
  // painted (the part a closed question uncovered, for one), which is not
  // the work's to wait for. What the work reports comes through the event
  // loop, after this.
  progressBar_.setRange(0, 100);
  progressBar_.setValue(0);
  placeCancelButton();
  cancelButton_->setEnabled(true);
  cancelButton_->show();
  cancelButton_->raise();
  escape_->setEnabled(true);
  emit runningChanged(true);
  return true;
}

bool TaskRunner::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &progressBar_ && running_ &&
      (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
    placeCancelButton();
  }
  return QObject::eventFilter(watched, event);
}

void TaskRunner::placeCancelButton() {
  // The button sits at the right end of the progress strip, above it when
  // the strip is thin.
  const QSize size = cancelButton_->sizeHint();
  const QRect strip = progressBar_.geometry();
  const int height = std::max(size.height(), strip.height());
  cancelButton_->setGeometry(strip.right() + 1 - size.width(),
                             std::max(0, strip.bottom() + 1 - height), size.width(), height);
}

void TaskRunner::cancel() {
  if (!running_) return;
  cancel_ = true;
  cancelButton_->setEnabled(false);
}

void TaskRunner::post(QObject* context, std::function<void()> step) {
  QMetaObject::invokeMethod(context, std::move(step), Qt::QueuedConnection);
}

bool TaskRunner::mayClose() {
  if (!running_) return true;
  closeAfter_ = true;
  cancel();
  return false;
}

void TaskRunner::finish() {
  if (!running_) return;
  running_ = false;
  cancelButton_->hide();
  escape_->setEnabled(false);
  progressBar_.setValue(progressBar_.maximum());
  JobEnd end;
  end.failure = std::move(*failure_);
  end.cancelled = cancel_.load();
  end.closing = closeAfter_;
  emit runningChanged(false);
  auto finished = std::move(finished_);
  finished_ = nullptr;
  const QPointer<QObject> context = std::exchange(context_, nullptr);
  if (finished && context) finished(end);
  if (closeAfter_) {
    closeAfter_ = false;
    QMetaObject::invokeMethod(&window_, &QWidget::close, Qt::QueuedConnection);
  }
}

}  // namespace tolvane
