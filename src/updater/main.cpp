// Update: started by the window program's online upgrade, with no arguments.
// It finishes the upgrade once that program has ended.
#include <iostream>

#include "files/program_folder.h"
#include "platform/console.h"
#include "platform/processes.h"
#include "updater/updater.h"

int main() {
  tolvane::platform::useUtf8Console();
  tolvane::UpdaterOptions options;
  options.mainProgramRunning = tolvane::platform::starterStillRunning();
  const tolvane::UpdaterResult result =
      tolvane::runUpdater(tolvane::ProgramFolder::ofExecutable(), options);
  std::cerr << "Update: " << result.outcome.message << "\n";
  return result.outcome.refused ? 1 : 0;
}
