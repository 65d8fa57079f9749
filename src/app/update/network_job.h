#pragma once

#include <QObject>
#include <atomic>
#include <functional>
#include <thread>

#include "net/web_download.h"

class QPushButton;
class QShortcut;

namespace tolvane {

class MainWindow;

// Runs one network job (the results update, the online upgrade) on a thread
// of its own, so that a slow or silent site never stops the window from
// painting. While it runs the history commands are unavailable, the progress
// bar shows the transfer, and the user can cancel it with Esc or the button
// at the progress bar; closing the window cancels it first and closes the
// window once it has wound down.
class NetworkJob : public QObject {
  Q_OBJECT

 public:
  explicit NetworkJob(MainWindow& window);
  ~NetworkJob() override;

  bool running() const { return running_; }
  // work runs on the job's thread with hooks that report progress and end
  // the transfer on cancel; finished then runs on the window thread. False
  // when a job is already running.
  bool start(std::function<void(const DownloadHooks&)> work, std::function<void()> finished);
  void cancel();
  bool cancelled() const { return cancel_.load(); }
  // The window is closing: the finishing job should not ask or tell anything.
  bool closing() const { return closeAfter_; }

  // Runs the task on the window thread (from the job's thread).
  void post(std::function<void()> task);

 private:
  void finish();

  MainWindow& window_;
  std::thread thread_;
  bool running_ = false;
  bool closeAfter_ = false;
  std::atomic<bool> cancel_{false};
  std::atomic<int> percent_{-1};
  std::function<void()> finished_;
  QPushButton* cancelButton_ = nullptr;
  QShortcut* escape_ = nullptr;
};

}  // namespace tolvane
