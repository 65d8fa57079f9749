/*
 * Checks that the program's Qt item models announce row changes the way Qt requires. The
 * data-driven test puts a slip, item or statistics model over a three-row core object, resizes the
 * core first and refreshes the model second, and compares row counts before, during and after the
 * reset. The other test attaches Qt's model tester to the models it finds in a started main
 * window, then lets a statistics run fill them.
 */
#include <QAbstractItemModelTester>
#include <QTest>
#include <functional>
#include <memory>

#include "app/main_window.h"
#include "view/item_list_model.h"
#include "view/slip_list_model.h"
#include "view/stats_table_model.h"
#include "window_fixture.h"

using namespace tolvane;
using tolvane::testing::itemListModelOf;
using tolvane::testing::StartedWindow;
using tolvane::testing::WindowFolder;

namespace {

// A model over a core object, and the way to give the core n rows behind the
// model's back (as every core operation does before the feature refreshes).
struct CoreAndModel {
  // Holds the core object by reference and refresh holds a bare pointer to the model, so neither
  // may be called once those are gone.
  std::function<void(size_t)> resizeCore;
  std::unique_ptr<QAbstractItemModel> model;
  std::function<void()> refresh;
};

std::vector<std::string> names(size_t count) {
  std::vector<std::string> result;
  for (size_t i = 0; i < count; ++i) result.push_back("第" + std::to_string(i) + "项");
  return result;
}

}  // namespace

class ModelContractWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void rowsChangeOnlyInsideTheReset_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("slip list") << 0;
    QTest::newRow("item list") << 1;
    QTest::newRow("statistics grid") << 2;
  }
  void rowsChangeOnlyInsideTheReset() {
    QFETCH(int, kind);
    SlipList slips(names(3));
    ItemList items;
    items.setEntries(names(3));
    StatsGrid grid;
    grid.setRows(std::vector<StatsRowCells>(3));
    CoreAndModel subject;
    if (kind == 0) {
      auto model = std::make_unique<SlipListModel>(slips);
      // The pointer is taken before the model moves into subject; moving a unique_ptr leaves the
      // object where it is, so m stays valid.
      subject.refresh = [m = model.get()] { m->refresh(); };
      subject.resizeCore = [&slips](size_t n) { slips = SlipList(names(n)); };
      subject.model = std::move(model);
    } else if (kind == 1) {
      auto model = std::make_unique<ItemListModel>(items);
      subject.refresh = [m = model.get()] { m->refresh(); };
      subject.resizeCore = [&items](size_t n) { items.setEntries(names(n)); };
      subject.model = std::move(model);
    } else {
      auto model = std::make_unique<StatsTableModel>(grid);
      subject.refresh = [m = model.get()] { m->refresh(); };
      subject.resizeCore = [&grid](size_t n) { grid.setRows(std::vector<StatsRowCells>(n)); };
      subject.model = std::move(model);
    }
    QAbstractItemModel& model = *subject.model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 3);
    std::vector<int> rowsAtReset;
    // Reads the count while the reset is only announced: it must still be the old one.
    connect(&model, &QAbstractItemModel::modelAboutToBeReset, this,
            [&] { rowsAtReset.push_back(model.rowCount()); });

    // Starting from 3 rows, the core shrinks to 1, grows to 5 and is then emptied.
    for (size_t count : {size_t{1}, size_t{5}, size_t{0}}) {
      const int before = model.rowCount();
      subject.resizeCore(count);
      // Until the reset the views see the rows they were told of; a row the
      // core no longer has shows nothing.
      QCOMPARE(model.rowCount(), before);
      // For 3 to 1 this asks for row 2, for 5 to 0 for row 4; when the core grows, the first half
      // already holds.
      QVERIFY(count >= size_t(before) || !model.index(before - 1, 0).data().isValid());
      subject.refresh();
      QCOMPARE(rowsAtReset.back(), before);
      QCOMPARE(model.rowCount(), static_cast<int>(count));
    }
  }

  void everyModelOfTheWindowKeepsTheContractThroughAStatisticsRun() {
    WindowFolder prepared(60);
    StartedWindow run(prepared.folder);
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
    for (QAbstractItemModel* model : run.window.findChildren<QAbstractItemModel*>()) {
      testers.push_back(std::make_unique<QAbstractItemModelTester>(
          model, QAbstractItemModelTester::FailureReportingMode::QtTest));
    }
    // Without this a search that found no models would let the test pass with nothing watched.
    QVERIFY(testers.size() >= 4);

    run.dialogs.confirmAnswers = {true};
    run.window.runCommand(Command::StatisticsRun);
    // The run goes on after the command returns, so the counts are read only once the window is
    // idle.
    QVERIFY(tolvane::testing::waitUntilIdle(run.window));
    QVERIFY(statsGridOf(run.window)->model()->rowCount() > 1000);
    QCOMPARE(static_cast<size_t>(itemListModelOf(run.window).rowCount()),
             itemListModelOf(run.window).list().size());
  }
};

QTEST_MAIN(ModelContractWindowTest)
#include "model_contract_window_test.moc"
