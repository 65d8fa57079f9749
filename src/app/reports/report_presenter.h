#pragma once

#include <QPointer>
#include <QWidget>
#include <filesystem>
#include <string>

namespace tolvane {

class Desktop;
class Dialogs;
class RichTextDocument;

// Shows a report or purchase order that has been written to an RTF file in
// the program's own report window (same colours and bold, Print and Save as
// PDF). The desktop's application for rich text is only started from there,
// by "用其他程序打开": the desktop reports success when it merely started its
// opener, so a report handed to it alone could vanish unseen.
// What the user is told when no other program opened a report; the file's
// place follows.
inline constexpr const char* kNoReportOpenerMessage =
    "没有找到能打开这份报告的程序。报告文件保存在：";

class ReportPresenter {
 public:
  ReportPresenter(QWidget* parent, Desktop& desktop, Dialogs& dialogs)
      : parent_(parent), desktop_(&desktop), dialogs_(&dialogs) {}

  void setDesktop(Desktop& desktop) { desktop_ = &desktop; }

  void present(const std::filesystem::path& rtfFile, const RichTextDocument& report,
               const std::string& title);

  // The report window of the last report; null when there is none or it was
  // closed (tests look at it).
  QWidget* lastReportWindow() const { return lastWindow_.data(); }

 private:
  QWidget* parent_;
  Desktop* desktop_;
  Dialogs* dialogs_;
  QPointer<QWidget> lastWindow_;
};

}  // namespace tolvane
