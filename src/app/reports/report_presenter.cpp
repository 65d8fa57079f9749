#include "app/reports/report_presenter.h"

#include "app/desktop.h"
#include "app/dialogs.h"
#include "app/reports/report_window.h"
#include "platform/utf8_path.h"
#include "text/rich_text_document.h"

namespace tolvane {

void ReportPresenter::present(const std::filesystem::path& rtfFile, const RichTextDocument& report,
                              const std::string& title) {
  auto* window = new ReportWindow(QString::fromStdString(title),
                                  QString::fromStdString(report.toHtml()), parent_);
  QObject::connect(window, &ReportWindow::openElsewhereRequested, window, [this, rtfFile] {
    // The window may be gone when a slow opener gives up; the message still
    // tells where the file is.
    QPointer<QWidget> parent = parent_;
    desktop_->openDocumentWatched(rtfFile, [this, parent, rtfFile] {
      if (parent.isNull()) return;
      dialogs_->information(std::string(kNoReportOpenerMessage) + platform::utf8Text(rtfFile));
    });
  });
  lastWindow_ = window;
  window->show();
  window->raise();
  // The keys go to the report: its print button is a Tab away.
  window->activateWindow();
}

}  // namespace tolvane
