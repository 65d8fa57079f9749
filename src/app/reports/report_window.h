#pragma once

#include <QDialog>

class QTextEdit;

namespace tolvane {

// The program's own viewer for a report: the formatted text, and buttons to
// print it or save it as a PDF file.
class ReportWindow : public QDialog {
  Q_OBJECT

 public:
  ReportWindow(const QString& title, const QString& html, QWidget* parent = nullptr);

  QString plainText() const;
  // Writes the report as a PDF file; false when the file could not be written.
  bool saveAsPdf(const QString& file) const;

 private:
  void print();
  void askAndSaveAsPdf();

  QTextEdit* text_ = nullptr;
};

}  // namespace tolvane
