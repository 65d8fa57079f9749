#include <QApplication>

#include "app/fonts.h"
#include "app/main_window.h"
#include "app/qt_dialogs.h"
#include "app/qt_sound_player.h"
#include "files/program_folder.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("3DTolvane"));
  QApplication::setFont(tolvane::windowFont());

  const tolvane::ProgramFolder folder = tolvane::ProgramFolder::ofExecutable();
  tolvane::QtDialogs dialogs;
  tolvane::QtSoundPlayer sounds(folder);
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
