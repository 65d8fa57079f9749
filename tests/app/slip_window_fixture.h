#pragma once

// A started window on a small program folder, for the window tests of the
// selection and slip commands.
#include <QListView>
#include <QTableView>
#include <QTest>
#include <filesystem>
#include <memory>

#include "app/main_window.h"
#include "base/ascii_text.h"
#include "calendar/calendar_date.h"
#include "files/text_file.h"
#include "files/utf8_text.h"
#include "slips/slip_file_writer.h"
#include "slips/slip_name.h"
#include "slips/snapshot_file.h"
#include "test_doubles.h"
#include "window_fixture.h"

namespace tolvane::testing {

inline StatsRowCells statsRow(const std::string& item, const std::string& label,
                              const std::string& count, const std::string& mark = "") {
  return {mark, item, label, "1.0", count, "3", "4", "5★6★4", "00001"};
}

// The program folder of WindowFolder with these statistics rows and slip
// names in its snapshot.
struct SlipWindow : WindowFolder {
  explicit SlipWindow(const std::vector<StatsRowCells>& rows,
                      const std::vector<std::string>& slipNames = {}, size_t draws = 60)
      : WindowFolder(draws) {
    Snapshot snapshot;
    snapshot.panel2 = "★统计截止期号：" + history.latest().issue;
    snapshot.panel3 = "▲当前显示项目：★全部形态 共" + std::to_string(rows.size()) + "条";
    snapshot.slipNames = slipNames;
    snapshot.rows = rows;
    writeSnapshotFile(folder.snapshotFile(), snapshot);
  }

  // Starts and shows the window; settings written before this take effect.
  void start() {
    window = std::make_unique<MainWindow>(folder, dialogs, player);
    QVERIFY(window->start());
    window->setDesktop(desktop);
    window->showStarted();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  }

  // A slip file with these numbers, its amount line stating their number.
  void writeSlip(const std::string& name, const std::vector<std::string>& numbers) const {
    SlipFileContent content;
    content.issue = firstCharacters(name, 7);
    content.itemText = dropCharacters(name, 8);
    content.straight = !contains(name, kGroupMark);
    content.count = static_cast<long long>(numbers.size());
    content.numbers = numbers;
    writeTextFileAtomically(folder.slipFile(name), slipFileText(content, {"李四", "2026/1/1"}));
  }

  std::string newIssue() const { return targetIssue(history, localToday().year); }

  template <typename T>
  T* child(const char* name) const {
    return findControl<T>(*window, name);
  }
  QListView* slipList() const { return child<QListView>("Listtzd"); }
  QTableView* grid() const { return child<QTableView>("CPtjsj"); }

  // What the slip list shows: each entry's name, "☑" in front when checked.
  QStringList shownSlips() const {
    QStringList shown;
    const QAbstractItemModel* model = slipList()->model();
    for (int row = 0; row < model->rowCount(); ++row) {
      const QModelIndex index = model->index(row, 0);
      const bool checked = index.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
      shown << (checked ? QStringLiteral("☑") : QString()) + index.data().toString();
    }
    return shown;
  }
  // The marks of column 0 as a text: "√" or "-" per row.
  std::string marks() const {
    std::string text;
    for (const auto& row : window->statsGrid().rows()) text += row.cells[0].empty() ? "-" : "√";
    return text;
  }
  void clickSlip(int row, Qt::MouseButton button = Qt::LeftButton) const {
    QListView* view = slipList();
    const QRect rect = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), button, Qt::NoModifier, rect.center());
  }

  ScriptedDialogs dialogs;
  RecordingPlayer player;
  RecordingDesktop desktop;
  std::unique_ptr<MainWindow> window;
};

}  // namespace tolvane::testing
