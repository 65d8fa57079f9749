#include "app/update/draw_import_feature.h"

#include "app/dialogs.h"
#include "app/main_window.h"
#include "files/text_file.h"
#include "history/draw_import.h"
#include "history/history_file.h"
#include "view/history_table_model.h"

namespace tolvane {

DrawImportFeature::DrawImportFeature(MainWindow& window) : QObject(&window), window_(window) {
  window.setCommandHandler(Command::ImportDraws, [this] { importDraws(); });
}

void DrawImportFeature::importDraws() {
  Dialogs& dialogs = window_.dialogs();
  const std::optional<std::string> path =
      dialogs.chooseFileToOpen("导入开奖数据", "开奖数据文件 (*.txt *.csv);;所有文件 (*)");
  if (!path) return;
  const std::optional<std::string> bytes = readFileBytes(std::filesystem::u8path(*path));
  if (!bytes) {
    window_.playCue(SoundCue::Error);
    dialogs.information("无法读取文件 " + *path);
    return;
  }
  const DrawHistory onDisk = loadHistoryFile(window_.folder().historyFile());
  const DrawImportPlan plan =
      planDrawImport(onDisk, parseDrawImport(decodeDrawImportBytes(*bytes)));
  const std::string report = drawImportReport(plan);
  if (plan.toAdd.empty()) {
    window_.playCue(plan.malformed() ? SoundCue::Error : SoundCue::Ok);
    dialogs.information("没有可导入的新开奖数据。\n" + report);
    return;
  }
  if (plan.malformed() && !dialogs.confirm(report + "\n\n被拒绝的行不会导入。仍然导入其余的 " +
                                           std::to_string(plan.toAdd.size()) + " 期吗？"))
    return;

  const DrawImportResult result = applyDrawImport(window_.folder(), plan);
  // The grid follows the file: first any draws it missed, then the new ones.
  HistoryTableModel& model = *window_.historyModel();
  if (model.history().count() != onDisk.count()) model.setHistory(onDisk, window_.folder());
  for (const DrawRecord& draw : result.added) model.appendDraw(draw, NewRowLook::Update);
  window_.scrollHistoryToLatest();
  window_.refreshCaption();
  if (result.failed) {
    window_.playCue(SoundCue::Error);
    dialogs.information(result.message);
    return;
  }
  window_.setHistoryWidthTwips(MainWindow::kHistoryWideWidth);
  window_.playCue(SoundCue::Found);
  dialogs.information("已导入 " + std::to_string(result.added.size()) + " 期开奖数据。\n" + report);
}

}  // namespace tolvane
