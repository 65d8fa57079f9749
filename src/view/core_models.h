#pragma once

#include <QAbstractListModel>
#include <QAbstractTableModel>
#include <QString>
#include <optional>
#include <span>
#include <string>

#include "grid/stats_grid.h"
#include "view/qt_text.h"

namespace tolvane {

// What every model over a core object answers alike: the grids (counts over
// the core rows, colours from the core cell styles, centred headings) and the
// lists of names with check boxes (the check marks live in the core entries).
// The core changes behind the models' backs, so each has refresh(). Qt's
// views expect the rows to change only between beginResetModel and
// endResetModel, so a model answers with the number of rows it last
// announced until refresh takes on the core's new count in between; data
// for a row the core no longer has is empty meanwhile.

// Qt::BackgroundRole and Qt::ForegroundRole of a cell from its core style (no
// brush where the style leaves the colour to the grid); nothing for any other
// role.
QVariant cellStyleData(const CellStyle& style, int role);

// A grid heading: its text, centred.
QVariant centredHeaderData(const QString& text, int role);

// A column's designed width in twips; 0 for a column the design leaves out.
int columnWidthFrom(std::span<const int> widthsTwips, int column);

// A grid over a core object's rows and a fixed set of columns.
class CoreTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;

  // Call after the core replaced or edited the rows.
  void refresh();

  int rowCount(const QModelIndex& parent = QModelIndex()) const final;
  int columnCount(const QModelIndex& parent = QModelIndex()) const final;

 protected:
  virtual size_t coreRowCount() const = 0;
  virtual size_t coreColumnCount() const = 0;
  // The index points at a row and a column the core has.
  bool inCore(const QModelIndex& index) const;

 private:
  struct Shape {
    size_t rows = 0;
    size_t columns = 0;
  };
  // What the views were last told; taken from the core when first asked.
  const Shape& shape() const;
  mutable std::optional<Shape> shape_;
};

// A list of core entries, one name with its check box a row; a click on a
// check box writes the core entry.
class CheckableListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;

  // Call after the core list was changed outside the model.
  virtual void refresh();

  int rowCount(const QModelIndex& parent = QModelIndex()) const final;
  QVariant data(const QModelIndex& index, int role) const final;
  bool setData(const QModelIndex& index, const QVariant& value, int role) final;
  Qt::ItemFlags flags(const QModelIndex& index) const final;

 protected:
  virtual size_t entryCount() const = 0;
  virtual const std::string& entryName(size_t row) const = 0;
  virtual bool entryChecked(size_t row) const = 0;
  virtual void setEntryChecked(size_t row, bool checked) = 0;

 private:
  // What the views were last told; taken from the core when first asked.
  size_t announcedCount() const;
  mutable std::optional<size_t> count_;
};

}  // namespace tolvane
