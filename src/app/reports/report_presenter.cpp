#include "app/reports/report_presenter.h"

#include "app/desktop.h"
#include "app/dialogs.h"
#include "app/reports/report_window.h"
#include "text/rich_text_document.h"

namespace tolvane {

void ReportPresenter::present(const std::filesystem::path& rtfFile, const RichTextDocument& report,
                              const std::string& title) {
  auto* window = new ReportWindow(QString::fromStdString(title),
                                  QString::fromStdString(report.toHtml()), parent_);
  QObject::connect(window, &ReportWindow::openElsewhereRequested, window, [this, rtfFile] {
    if (desktop_->openDocument(rtfFile)) return;
    dialogs_->information("没有找到能打开这份报告的程序。报告文件保存在：" + rtfFile.string());
  });
  lastWindow_ = window;
  window->show();
  window->raise();
}

}  // namespace tolvane
