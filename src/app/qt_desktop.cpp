#include "app/qt_desktop.h"
#include "platform/utf8_path.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace tolvane {

bool QtDesktop::openUrl(const std::string& url) {
  return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

bool QtDesktop::openDocument(const std::filesystem::path& file) {
  return QDesktopServices::openUrl(
      QUrl::fromLocalFile(QString::fromStdString(platform::utf8Text(file))));
}

void QtDesktop::openDocumentWatched(const std::filesystem::path& file,
                                    std::function<void()> failed) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
  // Qt's desktop services report success once the opener has started, even
  // when it then finds no application for the file and gives up: its exit
  // status is the only word of that failure.
  auto* opener = new QProcess;
  QObject::connect(opener, &QProcess::finished, opener,
                   [opener, failed](int exitCode, QProcess::ExitStatus status) {
                     opener->deleteLater();
                     if (exitCode != 0 || status != QProcess::NormalExit) failed();
                   });
  QObject::connect(opener, &QProcess::errorOccurred, opener,
                   [opener, failed](QProcess::ProcessError error) {
                     if (error != QProcess::FailedToStart) return;
                     opener->deleteLater();
                     failed();
                   });
  opener->start(opener_, {QString::fromStdString(platform::utf8Text(file))});
#else
  Desktop::openDocumentWatched(file, std::move(failed));
#endif
}

}  // namespace tolvane
