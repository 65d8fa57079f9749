#include <QApplication>

#include "app/main_window.h"
#include "app/program_sound_player.h"
#include "app/qt_dialogs.h"
#include "app/qt_translations.h"
#include "history/user_program_folder.h"
#include "program_version.h"
#include "stats/run_memory.h"
#include "view/fonts.h"

int main(int argc, char** argv) {
  tolvane::prepareMemoryForStatisticsRuns();
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("3DTolvane"));
  // Ties the window to its menu entry and icon on desktops that ask.
  QGuiApplication::setDesktopFileName(QString::fromLatin1(tolvane::kDesktopAppId));
  QApplication::setFont(tolvane::windowFont());
  tolvane::installChineseQtTranslations(application);

  tolvane::QtDialogs dialogs;
  const tolvane::ProgramFolderChoice choice = tolvane::chooseProgramFolder();
  if (!choice.problem.empty()) dialogs.information(choice.problem);
  if (!choice.usable) return 1;

  const tolvane::ProgramFolder& folder = choice.folder;
  tolvane::ProgramSoundPlayer sounds(folder);
  tolvane::MainWindow window(folder, dialogs, sounds);
  dialogs.setParent(&window);
  // A window hidden in the tray closes without a last visible window
  // closing, which alone would leave the program running with no window.
  QObject::connect(&window, &tolvane::MainWindow::closedForGood, &application,
                   &QCoreApplication::quit, Qt::QueuedConnection);
  if (!window.start()) return 0;
  window.showStarted();
  return QApplication::exec();
}
