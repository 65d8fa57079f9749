#include "app/reports/report_presenter.h"

#include "app/desktop.h"
#include "app/reports/report_window.h"
#include "slips/rich_text_document.h"

namespace tolvane {

bool ReportPresenter::present(const std::filesystem::path& rtfFile, const RichTextDocument& report,
                              const std::string& title) {
  if (desktop_->openDocument(rtfFile)) return true;
  // No rich-text application on this desktop: the report must still be seen.
  auto* window = new ReportWindow(QString::fromStdString(title),
                                  QString::fromStdString(report.toHtml()), parent_);
  lastWindow_ = window;
  window->show();
  window->raise();
  return true;
}

}  // namespace tolvane
