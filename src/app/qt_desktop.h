#pragma once

#include <QString>

#include "app/desktop.h"

namespace tolvane {

// The desktop of the system. On Linux a document is opened by the desktop's
// opener program (xdg-open), whose exit status tells whether an application
// took the file; elsewhere Qt's desktop services open it.
class QtDesktop : public Desktop {
 public:
  explicit QtDesktop(QString opener = QStringLiteral("xdg-open")) : opener_(std::move(opener)) {}

  bool openUrl(const std::string& url) override;
  bool openDocument(const std::filesystem::path& file) override;
  void openDocumentWatched(const std::filesystem::path& file,
                           std::function<void()> failed) override;

 private:
  QString opener_;
};

}  // namespace tolvane
