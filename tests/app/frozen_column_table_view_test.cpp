// The frozen-column table on its own, over a plain item model.
#include <QApplication>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTest>

#include "view/frozen_column_table_view.h"

using tolvane::FrozenColumnTableView;

namespace {

// Replaces the model's contents; cell texts read "row:column", so row 2, column 3 holds "2:3". It
// can be called again on a model that a view already shows.
void fill(QStandardItemModel& model, int rows, int columns) {
  model.setRowCount(0);
  model.setColumnCount(columns);
  for (int row = 0; row < rows; ++row) {
    QList<QStandardItem*> items;
    for (int column = 0; column < columns; ++column) {
      items.append(new QStandardItem(QStringLiteral("%1:%2").arg(row).arg(column)));
    }
    // The model takes ownership of the items, and setRowCount(0) above deletes those of an earlier
    // fill.
    model.appendRow(items);
  }
}

}  // namespace

class FrozenColumnTableViewTest : public QObject {
  Q_OBJECT

 private slots:
  void rowsAddedAndScrolledToAtOnceStayInStep() {
    // Declared before the view so that it is destroyed after it.
    QStandardItemModel model;
    fill(model, 50, 6);
    FrozenColumnTableView view(2);
    view.setModel(&model);
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QScrollBar* bar = view.verticalScrollBar();
    QScrollBar* frozenBar = view.frozenPart()->verticalScrollBar();
    // The frozen part may lay out later than the grid; until both ranges agree, a value set on one
    // could be clamped on the other.
    QTRY_COMPARE(frozenBar->maximum(), bar->maximum());
    bar->setValue(5);
    QCOMPARE(frozenBar->value(), 5);

    // The grid lays out and scrolls before the frozen part has seen the new
    // rows; the frozen part must follow rather than pull the grid back.
    for (int row = 50; row < 500; ++row) {
      model.appendRow(new QStandardItem(QString::number(row)));
    }
    view.scrollToBottom();
    QCoreApplication::processEvents();
    QVERIFY(bar->maximum() > 400);
    QCOMPARE(bar->value(), bar->maximum());
    QTRY_COMPARE(frozenBar->value(), bar->value());
    // Just inside the lower edge, where both parts must show the same row; rowAt gives -1 where
    // there is none.
    const int bottom = view.viewport()->height() - 2;
    QCOMPARE(view.frozenPart()->rowAt(bottom), view.rowAt(bottom));
    QCOMPARE(view.rowAt(bottom), 499);
  }

  void aResetModelKeepsOnlyTheFrozenColumnsInTheFrozenPart() {
    QStandardItemModel model;
    fill(model, 3, 4);
    FrozenColumnTableView view(1);
    view.setModel(&model);
    // Setting a delegate does not pass ownership, so the view is made its parent.
    auto* delegate = new QStyledItemDelegate(&view);
    view.setItemDelegate(delegate);
    // Goes from 4 to 9 columns after the view was set up: columns 4 to 8 are new to the frozen
    // part and must be hidden there too.
    fill(model, 3, 9);
    QTableView* part = view.frozenPart();
    QVERIFY(!part->isColumnHidden(0));
    for (int column = 1; column < 9; ++column) QVERIFY(part->isColumnHidden(column));
    QCOMPARE(part->itemDelegateForIndex(model.index(0, 0)), delegate);
    // One selection model for both parts keeps a selected row selected across the frozen edge.
    QCOMPARE(part->selectionModel(), view.selectionModel());
  }
};

QTEST_MAIN(FrozenColumnTableViewTest)
#include "frozen_column_table_view_test.moc"
