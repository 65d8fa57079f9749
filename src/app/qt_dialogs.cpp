/*
 * Puts the program's questions and messages to the user in modal Qt boxes. Each call returns only
 * after the box is closed, and events go on being handled meanwhile, so callers must expect other
 * code to run during the call. Cancelling gives false or nullopt. Text is converted between UTF-8
 * std::string and QString on the way in and out.
 */
#include "app/qt_dialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tolvane {

namespace {
// The boxes carry the program's name as their title, as the window does.
const QString kTitle = QStringLiteral("3DTolvane");
}  // namespace

void QtDialogs::information(const std::string& text) {
  QMessageBox::information(parent_, kTitle, QString::fromStdString(text));
}

// OK is the default, so Enter agrees; Escape or closing the box counts as Cancel and gives false.
bool QtDialogs::confirm(const std::string& text) {
  return QMessageBox::question(parent_, kTitle, QString::fromStdString(text),
                               QMessageBox::Ok | QMessageBox::Cancel,
                               QMessageBox::Ok) == QMessageBox::Ok;
}

// For questions where a stray key must not agree: No is both the default and the escape button, so
// Enter, Escape and closing the box all refuse.
bool QtDialogs::confirmDefaultNo(const std::string& text) {
  QMessageBox box(QMessageBox::Question, kTitle, QString::fromStdString(text),
                  QMessageBox::Yes | QMessageBox::No, parent_);
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

// OK with an empty field returns an empty string, which differs from nullopt for a cancelled box.
// An empty title falls back to the program's name.
std::optional<std::string> QtDialogs::input(const std::string& prompt, const std::string& title,
                                            const std::string& defaultAnswer) {
  bool ok = false;
  const QString answer =
      QInputDialog::getText(parent_, title.empty() ? kTitle : QString::fromStdString(title),
                            QString::fromStdString(prompt), QLineEdit::Normal,
                            QString::fromStdString(defaultAnswer), &ok);
  if (!ok) return std::nullopt;
  return answer.toStdString();
}

std::optional<std::string> QtDialogs::chooseFileToOpen(const std::string& title,
                                                       const std::string& filter) {
  const QString path = QFileDialog::getOpenFileName(parent_, QString::fromStdString(title),
                                                    QString(), QString::fromStdString(filter));
  // Qt reports a cancelled file dialog as an empty path.
  if (path.isEmpty()) return std::nullopt;
  return path.toStdString();
}

// The suggested path sets the starting folder and file name. Qt's dialog itself asks before an
// existing file is chosen, so a returned path may name a file to be overwritten.
std::optional<std::string> QtDialogs::chooseFileToSave(const std::string& title,
                                                       const std::string& filter,
                                                       const std::string& suggested) {
  const QString path = QFileDialog::getSaveFileName(parent_, QString::fromStdString(title),
                                                    QString::fromStdString(suggested),
                                                    QString::fromStdString(filter));
  if (path.isEmpty()) return std::nullopt;
  return path.toStdString();
}

// Shows the text above a read-only table and returns true only for OK. The dialog lives on the
// stack and owns the widgets made here, so they go when the method returns.
bool QtDialogs::confirmTable(const std::string& text, const std::vector<std::string>& columns,
                             const std::vector<std::vector<std::string>>& rows) {
  QDialog dialog(parent_);
  dialog.setObjectName(QStringLiteral("tablePreview"));
  dialog.setWindowTitle(kTitle);
  auto* layout = new QVBoxLayout(&dialog);
  auto* label = new QLabel(QString::fromStdString(text), &dialog);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(label);
  auto* table =
      new QTableWidget(static_cast<int>(rows.size()), static_cast<int>(columns.size()), &dialog);
  table->setObjectName(QStringLiteral("tablePreviewRows"));
  table->setAccessibleName(QString::fromStdString(columns.empty() ? text : columns.front()));
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QStringList headers;
  for (const std::string& column : columns) headers << QString::fromStdString(column);
  table->setHorizontalHeaderLabels(headers);
  // The number of columns follows the headers: with 3 headers, a row of 5 cells shows its first 3,
  // and a row of 2 leaves the last cell blank.
  for (size_t row = 0; row < rows.size(); ++row)
    for (size_t column = 0; column < rows[row].size() && column < columns.size(); ++column)
      table->setItem(static_cast<int>(row), static_cast<int>(column),
                     new QTableWidgetItem(QString::fromStdString(rows[row][column])));
  table->horizontalHeader()->setStretchLastSection(true);
  // Without rows the box shrinks to a plain question with its text and buttons.
  table->setVisible(!rows.empty());
  layout->addWidget(table);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  // The button box only emits signals; these connections are what close the dialog and set its
  // result.
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  dialog.resize(520, 480);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace tolvane
