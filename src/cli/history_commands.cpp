#include <ostream>

#include "cli/command_registry.h"
#include "history/history_file.h"
#include "stats/random_regrouping.h"

namespace tolvane::cli {
namespace {

int runHistory(CommandContext& context) {
  if (!context.arguments.empty())
    return usageError(context, "history", "history takes no arguments");
  if (!historyFileExists(context)) return kExitFailure;
  const std::optional<DrawHistory> history = readHistory(context);
  if (!history) return kExitFailure;
  if (history->empty()) {
    context.out << "The history is empty: 0 draws.\n";
    return kExitOk;
  }
  context.out << history->count() << " draws; latest issue " << history->latest().issue
              << ", number " << history->latest().straight << "\n";
  return kExitOk;
}

int runRegroup(CommandContext& context) {
  if (!context.arguments.empty())
    return usageError(context, "regroup", "regroup takes no arguments");
  if (!createDataFolders(context)) return kExitFailure;
  const Outcome outcome = regroupRandomly(context.folder.settingsFile());
  if (outcome.refused) {
    context.err << "3dtolvane-cli: " << outcome.message << "\n";
    return kExitFailure;
  }
  context.out << outcome.message << "\n";
  return kExitOk;
}

const CommandRegistration historyCommand(
    {"history", "history", "prints the number of draws and the latest issue and number", runHistory,
     alwaysOnlyReads});
const CommandRegistration regroupCommand({"regroup", "regroup",
                                          "makes ten new random regroupings of the digits",
                                          runRegroup});

}  // namespace
}  // namespace tolvane::cli
