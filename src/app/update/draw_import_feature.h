#pragma once

#include <QObject>
#include <functional>

#include "app/update/network_job.h"
#include "history/draw_import.h"

class QAction;

namespace tolvane {

class MainWindow;

// Draws in and out of the history: "导入开奖数据…" (a file), "粘贴开奖数据…"
// and Ctrl+V over CPhistory (a results table from the clipboard, shown in a
// preview first), "导出开奖数据…" (CSV). Files are read and planned off the
// window thread; the imported rows appear in CPhistory like an update's.
class DrawImportFeature : public QObject {
  Q_OBJECT

 public:
  explicit DrawImportFeature(MainWindow& window);

  void importDraws();
  void pasteDraws();
  void exportDraws();
  NetworkJob& job() { return job_; }

 private:
  enum class Source { File, Clipboard };
  void prepare(Source source, std::function<DrawImportPreparation(const ImportHooks&)> work);
  void finish(Source source);
  void apply(const DrawImportPlan& plan);

  MainWindow& window_;
  // Written by the job and read once it has ended; declared before the job,
  // so that the job (which waits for its thread) goes first.
  DrawImportPreparation prepared_;
  NetworkJob job_;
  QAction* pasteAction_ = nullptr;
  QAction* exportAction_ = nullptr;
};

}  // namespace tolvane
