#pragma once

#include <QPointer>
#include <QWidget>
#include <filesystem>
#include <string>

namespace tolvane {

class Desktop;
class RichTextDocument;

// Shows a report or purchase order that has been written to an RTF file: in
// the desktop's application for rich text when one opens it, otherwise in the
// program's own report window (same colours and bold, Print and Save as PDF).
class ReportPresenter {
 public:
  ReportPresenter(QWidget* parent, Desktop& desktop) : parent_(parent), desktop_(&desktop) {}

  void setDesktop(Desktop& desktop) { desktop_ = &desktop; }

  // False only when nothing could be shown.
  bool present(const std::filesystem::path& rtfFile, const RichTextDocument& report,
               const std::string& title);

  // The report window of the last report that no external application took;
  // null when there is none (tests look at it).
  QWidget* lastReportWindow() const { return lastWindow_.data(); }

 private:
  QWidget* parent_;
  Desktop* desktop_;
  QPointer<QWidget> lastWindow_;
};

}  // namespace tolvane
