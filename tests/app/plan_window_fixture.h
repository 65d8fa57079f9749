/*
 * Sets up a main window on a temporary program folder, with scripted dialogs and a recording
 * player and desktop in place of the real ones. The constructor writes the files and fixes the
 * date; startAndShow must then succeed before a test uses the panel. From there the helpers act as
 * a user would, through the slip signal, clicks and commands, while stored() reads the result back
 * from disk.
 */
#pragma once

// A started window with its plan panel on a small program folder, and the
// slip the slip viewer hands over, for the window tests of the plan panel.
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/plans/plan_panel_feature.h"
#include "files/ini_store.h"
#include "files/text_file.h"
#include "history/history_file.h"
#include "plans/plan_file.h"
#include "support/draw_generator.h"
#include "support/temp_folder.h"
#include "test_doubles.h"
#include "window_fixture.h"

namespace tolvane::testing {

// A fixed day keeps plan dates and the colours of past rows independent of the clock.
inline constexpr CalendarDate kToday{2026, 3, 1};

inline QString q(const char* utf8) { return QString::fromUtf8(utf8); }

// A slip file's text as the slip viewer hands it over.
inline std::string slipText(int count, const std::string& numbers) {
  // Only the count and the numbers vary. Issue, project, 直选 and the 6 yuan stay the same, even for
  // slipText(2, ...).
  return "中国福利彩票3D投注单\r\n==============================\r\n投注彩种：中国福利彩票3D\r\n"
         "投注期号：第2026060期\r\n投注项目：●和值→12\r\n投注方式：直选\r\n"
         "投注金额：" +
         std::to_string(count) +
         "注×2元/注=6元\r\n投单制作：x\r\n技术支持：中国福利彩票3DTolvane\r\n"
         "制单时间：2026/3/1\r\n==============================\r\n" +
         numbers + "\r\n\r\n";
}

inline const std::string kStraightSlip = "2026060期●和值→12";
// The numbers are out of order on purpose of the checks that expect 039 first.
inline const std::string kStraightText = slipText(3, "129 039 138");

struct PlanWindow {
  PlanWindow() : folder(temp.path()), window(folder, dialogs, player) {
    folder.createDataFolders();
    std::filesystem::create_directories(folder.cpdataFolder());
    writeTextFileAtomically(folder.historyFile(), historyFileText(generateHistory(5, 40)));
    writeIniValue(kUserSection, kUserKey, "李四", folder.userFile());
    window.setDesktop(desktop);
    // Replaces the date source before start(), so the feature has to exist as soon as the window
    // is constructed.
    feature()->setToday([] { return kToday; });
  }

  bool startAndShow() {
    if (!window.start()) return false;
    window.showStarted();
    // Cues from starting up are dropped, so tests see only those of their own actions.
    player.cues.clear();
    return true;
  }

  PlanPanelFeature* feature() {
    return window.findChild<PlanPanelFeature*>(QStringLiteral("planPanelFeature"));
  }

  template <typename T>
  T* child(const char* name) {
    return findControl<T>(window, name);
  }
  QWidget* frame() { return child<QWidget>("Framejh"); }
  QListView* list() { return child<QListView>("Listjh"); }
  QTableView* table() { return child<QTableView>("syjh"); }
  QTableView* numbers() { return child<QTableView>("tzhm"); }
  QPushButton* button(const char* name) { return child<QPushButton>(name); }
  QLineEdit* field(int index) {
    // The temporary byte array lives until the call returns, so the name pointer is valid inside
    // child(); field(2) looks up Text1_2.
    return child<QLineEdit>(QStringLiteral("Text1_%1").arg(index).toLatin1().constData());
  }
  QString cell(int row, int column) {
    return table()->model()->index(row, column).data().toString();
  }

  void openPanel() { window.runCommand(Command::InvestmentPlans); }
  void viewSlip(const std::string& name = kStraightSlip, const std::string& text = kStraightText) {
    emit window.slipViewed(QString::fromStdString(name), QString::fromStdString(text));
  }
  void clickListEntry(int row, Qt::MouseButton button = Qt::LeftButton) {
    QListView* view = list();
    QTest::mouseClick(view->viewport(), button, {},
                      view->visualRect(view->model()->index(row, 0)).center());
    QCoreApplication::processEvents();
  }
  void doubleClickTable(int row, int column) {
    QTableView* view = table();
    const QModelIndex index = view->model()->index(row, column);
    // A row scrolled out of view has a rectangle outside the viewport, and a click there would
    // miss it.
    view->scrollTo(index);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    QCoreApplication::processEvents();
  }
  // Makes the plan of a slip through the panel, as a user does.
  void makePlan(const std::string& slip, const char* issues = "60") {
    // The text is the same for every slip, so plans made here differ in name and length but share
    // three numbers.
    viewSlip(slip, kStraightText);
    field(2)->setText(QString::fromUtf8(issues));
    QTest::mouseClick(button("Command8"), Qt::LeftButton);
  }
  // The cues played, without the layout's "3" that a pending resize of the
  // window may add at any time.
  std::vector<std::string> cues() const {
    std::vector<std::string> played;
    for (const auto& cue : player.cues) {
      if (cue != "3") played.push_back(cue);
    }
    return played;
  }
  std::optional<PlanRecord> stored(const std::string& name) {
    return loadPlan(folder.planFile(), name);
  }

  // Members are built in this order and destroyed in reverse: folder needs the path of temp, and
  // window uses everything above it, so it comes last.
  TempFolder temp;
  ProgramFolder folder;
  ScriptedDialogs dialogs;
  RecordingPlayer player;
  RecordingDesktop desktop;
  MainWindow window;
};

}  // namespace tolvane::testing
