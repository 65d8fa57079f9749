#include "app/qt_dialogs.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace tolvane {

namespace {
// The boxes carry the program's name as their title, as the window does.
const QString kTitle = QStringLiteral("3DTolvane");
}  // namespace

void QtDialogs::information(const std::string& text) {
  QMessageBox::information(parent_, kTitle, QString::fromStdString(text));
}

bool QtDialogs::confirm(const std::string& text) {
  return QMessageBox::question(parent_, kTitle, QString::fromStdString(text),
                               QMessageBox::Ok | QMessageBox::Cancel,
                               QMessageBox::Ok) == QMessageBox::Ok;
}

bool QtDialogs::confirmDefaultNo(const std::string& text) {
  QMessageBox box(QMessageBox::Question, kTitle, QString::fromStdString(text),
                  QMessageBox::Yes | QMessageBox::No, parent_);
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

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
  if (path.isEmpty()) return std::nullopt;
  return path.toStdString();
}

std::optional<std::string> QtDialogs::chooseFileToSave(const std::string& title,
                                                       const std::string& filter,
                                                       const std::string& suggested) {
  const QString path = QFileDialog::getSaveFileName(parent_, QString::fromStdString(title),
                                                    QString::fromStdString(suggested),
                                                    QString::fromStdString(filter));
  if (path.isEmpty()) return std::nullopt;
  return path.toStdString();
}

}  // namespace tolvane
