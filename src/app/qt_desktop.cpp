#include "app/qt_desktop.h"

#include <QDesktopServices>
#include <QUrl>

namespace tolvane {

bool QtDesktop::openUrl(const std::string& url) {
  return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

bool QtDesktop::openDocument(const std::filesystem::path& file) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
}

}  // namespace tolvane
