// Update: started by the window program's online upgrade, with no arguments.
// It finishes the upgrade once that program has ended.
#include <unistd.h>

#include <iostream>

#include "files/program_folder.h"
#include "updater/updater.h"

int main() {
  // The program that started the updater is its parent; when it ends, the
  // updater is handed to another parent.
  const pid_t starter = ::getppid();
  tolvane::UpdaterOptions options;
  options.mainProgramRunning = [starter] { return starter > 1 && ::getppid() == starter; };
  const tolvane::UpdaterResult result =
      tolvane::runUpdater(tolvane::ProgramFolder::ofExecutable(), options);
  std::cerr << "Update: " << result.outcome.message << "\n";
  return result.outcome.refused ? 1 : 0;
}
