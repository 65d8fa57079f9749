#include "app/reports/report_window.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tolvane {

ReportWindow::ReportWindow(const QString& title, const QString& html, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("reportWindow"));
  setWindowTitle(title);
  setAccessibleName(title);
  setAttribute(Qt::WA_DeleteOnClose);
  resize(760, 560);

  // A read-only text edit, not a text browser: screen readers get it as a
  // document they can read and move through, not as a single label.
  text_ = new QTextEdit(this);
  text_->setReadOnly(true);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  text_->setObjectName(QStringLiteral("reportText"));
  text_->setAccessibleName(QStringLiteral("报告内容"));
  text_->setHtml(html);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* print = buttons->addButton(QStringLiteral("打印…"), QDialogButtonBox::ActionRole);
  print->setObjectName(QStringLiteral("reportPrint"));
  QPushButton* pdf = buttons->addButton(QStringLiteral("另存为PDF…"), QDialogButtonBox::ActionRole);
  pdf->setObjectName(QStringLiteral("reportSavePdf"));
  QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
  close->setObjectName(QStringLiteral("reportClose"));
  connect(print, &QPushButton::clicked, this, &ReportWindow::print);
  connect(pdf, &QPushButton::clicked, this, &ReportWindow::askAndSaveAsPdf);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  layout->addWidget(buttons);
}

QString ReportWindow::plainText() const { return text_->toPlainText(); }

bool ReportWindow::saveAsPdf(const QString& file) const {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(file);
  text_->document()->print(&printer);
  const QFileInfo written(file);
  return written.exists() && written.size() > 0;
}

void ReportWindow::print() {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  text_->document()->print(&printer);
}

void ReportWindow::askAndSaveAsPdf() {
  QString file = QFileDialog::getSaveFileName(this, QStringLiteral("另存为PDF"), QString(),
                                              QStringLiteral("PDF 文件 (*.pdf)"));
  if (file.isEmpty()) return;
  if (!file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) file += QStringLiteral(".pdf");
  if (!saveAsPdf(file)) {
    QMessageBox::information(this, windowTitle(), QStringLiteral("PDF 文件未能写入：") + file);
  }
}

}  // namespace tolvane
