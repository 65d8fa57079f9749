#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "base/outcome.h"
#include "files/program_folder.h"
#include "net/online_upgrade.h"

namespace tolvane {

// The updater's job after the window program has handed over to it: wait
// for that program to end, check the unpacked new program once more against
// the publisher's key, put it in place of the old one in one atomic rename
// (the old one stays until the new one is in place), start it and remove
// what is no longer needed. On any failure the old program stays as it was.
struct UpdaterOptions {
  std::string executableName = kWindowExecutableName;
  // True while the program that started the updater still runs.
  std::function<bool()> mainProgramRunning;
  std::chrono::milliseconds waitLimit{std::chrono::minutes(2)};
  std::chrono::milliseconds pollInterval{100};
  ProgramLauncher launch = startProgramFile;
};

enum class UpdaterOutcome {
  Swapped,                  // the new program is in place and was started
  NothingToDo,              // no new program waiting; the program was started again
  MainProgramStillRunning,  // gave up waiting; nothing changed
  NotVerified,              // the new program failed its check and was deleted
  SwapFailed,               // the old program stays; it was started again
  StartFailed,              // the new program would not start; the old one is back
};

struct UpdaterResult {
  UpdaterOutcome ending = UpdaterOutcome::NothingToDo;
  // Refused for every ending but Swapped and NothingToDo; the message is for
  // the updater's report on its error stream.
  Outcome outcome;
};

UpdaterResult runUpdater(const ProgramFolder& folder, const UpdaterOptions& options);

}  // namespace tolvane
