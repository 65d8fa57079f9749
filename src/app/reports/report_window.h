#pragma once

#include <QDialog>

class QTextEdit;

namespace tolvane {

// The program's own viewer for a report: the formatted text in a fixed-width
// font, and buttons to print it, save it as a PDF file or hand its file to
// another program of the desktop.
class ReportWindow : public QDialog {
  Q_OBJECT

 public:
  ReportWindow(const QString& title, const QString& html, QWidget* parent = nullptr);

  QString plainText() const;
  // Writes the report as a PDF file; false when the file could not be written.
  bool saveAsPdf(const QString& file) const;

 signals:
  // "用其他程序打开" was clicked.
  void openElsewhereRequested();

 private:
  void print();
  void askAndSaveAsPdf();

  QTextEdit* text_ = nullptr;
};

}  // namespace tolvane
