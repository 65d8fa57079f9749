/*
 * Builds a dialog that shows one HTML report in a read-only text edit, and prints it or writes it
 * to PDF. The constructor fills the document and wires the buttons; from then on the document
 * inside text_ is the one source that printing, the PDF writer and plainText read. The button for
 * another program only emits a signal, so it has no effect unless the window's creator connects to
 * it.
 */
#include "app/reports/report_window.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "view/fonts.h"

namespace tolvane {

ReportWindow::ReportWindow(const QString& title, const QString& html, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("reportWindow"));
  setWindowTitle(title);
  setAccessibleName(title);
  // Closing deletes the dialog, so it must be created with new, and a plain pointer kept to it
  // dangles after the close.
  setAttribute(Qt::WA_DeleteOnClose);
  resize(760, 560);

  // A read-only text edit, not a text browser: screen readers get it as a
  // document they can read and move through, not as a single label.
  text_ = new QTextEdit(this);
  text_->setReadOnly(true);
  // Set after setReadOnly, which picks interaction flags of its own. The keyboard flag lets a
  // cursor move through the text without a mouse.
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  text_->setObjectName(QStringLiteral("reportText"));
  text_->setAccessibleName(QStringLiteral("报告内容"));
  text_->setHtml(html);
  // The report lines its figures up in columns by character counts, which
  // only a fixed-width face keeps; the colours and bold stay as written.
  QTextCharFormat fixedWidth;
  // Only the properties set explicitly on this font enter the format, so the merge below leaves
  // the others as the HTML gave them.
  fixedWidth.setFont(fixedWidthChineseFont(10.5), QTextCharFormat::FontPropertiesSpecifiedOnly);
  QTextCursor whole(text_->document());
  whole.select(QTextCursor::Document);
  // The merge reaches only characters already in the document, so it has to come after setHtml.
  whole.mergeCharFormat(fixedWidth);
  text_->document()->setDefaultFont(fixedWidthChineseFont(10.5));

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* print = buttons->addButton(QStringLiteral("打印…"), QDialogButtonBox::ActionRole);
  print->setObjectName(QStringLiteral("reportPrint"));
  QPushButton* pdf = buttons->addButton(QStringLiteral("另存为PDF…"), QDialogButtonBox::ActionRole);
  pdf->setObjectName(QStringLiteral("reportSavePdf"));
  QPushButton* elsewhere =
      buttons->addButton(QStringLiteral("用其他程序打开"), QDialogButtonBox::ActionRole);
  elsewhere->setObjectName(QStringLiteral("reportOpenElsewhere"));
  elsewhere->setToolTip(QStringLiteral("用桌面上打开 RTF 文件的程序打开这份报告"));
  connect(elsewhere, &QPushButton::clicked, this, &ReportWindow::openElsewhereRequested);
  QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
  close->setObjectName(QStringLiteral("reportClose"));
  connect(print, &QPushButton::clicked, this, &ReportWindow::print);
  connect(pdf, &QPushButton::clicked, this, &ReportWindow::askAndSaveAsPdf);
  // The standard Close button has the reject role, so the box reports its click as rejected.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  layout->addWidget(buttons);
}

QString ReportWindow::plainText() const { return text_->toPlainText(); }

// QTextDocument::print returns no status, so the result is read from the file afterwards: it must
// exist and hold at least one byte.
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
  // The dialog writes the user's choices into the printer it points to, so the printer is declared
  // first and outlives it.
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  text_->document()->print(&printer);
}

void ReportWindow::askAndSaveAsPdf() {
  QString file = QFileDialog::getSaveFileName(this, QStringLiteral("另存为PDF"), QString(),
                                              QStringLiteral("PDF 文件 (*.pdf)"));
  if (file.isEmpty()) return;
  // A typed "draw" becomes "draw.pdf", while "draw.PDF" stays as it is because case is ignored.
  if (!file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) file += QStringLiteral(".pdf");
  if (!saveAsPdf(file)) {
    QMessageBox::information(this, windowTitle(), QStringLiteral("PDF 文件未能写入：") + file);
  }
}

}  // namespace tolvane
