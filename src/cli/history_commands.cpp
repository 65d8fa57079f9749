/*
 * Reports the draw history, takes back its last change and remakes the random regroupings. Each
 * handler checks its arguments first, then works on the folder or settings in the context, prints
 * results on the output stream and returns the exit status; refusals go to the error stream. Undo
 * is planned and applied in two steps, so that one plan supplies the question, the change and the
 * list of removed draws.
 */
#include <algorithm>
#include <ostream>

#include "cli/command_registry.h"
#include "history/history_file.h"
#include "history/history_undo.h"
#include "stats/random_regrouping.h"

namespace tolvane::cli {
namespace {

int runHistory(CommandContext& context) {
  if (!context.arguments.empty())
    return usageError(context, "history", "history takes no arguments");
  if (!historyFileExists(context)) return kExitFailure;
  const std::optional<DrawHistory> history = readHistory(context);
  if (!history) return kExitFailure;
  // latest() is read only after this test; an empty history still counts as success.
  if (history->empty()) {
    context.out << "The history is empty: 0 draws.\n";
    return kExitOk;
  }
  context.out << history->count() << " draws; latest issue " << history->latest().issue
              << ", number " << history->latest().straight << "\n";
  return kExitOk;
}

int runUndo(CommandContext& context) {
  bool yes = false;
  for (const std::string& argument : context.arguments) {
    if (argument != "--yes") return usageError(context, "undo", "undo takes only --yes");
    yes = true;
  }
  if (!historyFileExists(context)) return kExitFailure;
  const Result<HistoryUndo> undo = planHistoryUndo(context.folder);
  if (!undo) {
    context.err << "3dtolvane-cli: " << undo.message() << "\n";
    return kExitFailure;
  }
  // Without --yes the planned question is shown and nothing is applied; the failure status tells a
  // script that the history still stands.
  if (!yes) {
    context.out << undo->question << "\n";
    context.err << "3dtolvane-cli: 未撤销；确认撤销请加 --yes\n";
    return kExitFailure;
  }
  const Outcome done = applyHistoryUndo(context.folder, *undo);
  if (done.refused) {
    context.err << "3dtolvane-cli: " << done.message << "\n";
    return kExitFailure;
  }
  // The rows come from the plan made before the change, so they can be named after the undo has
  // been applied.
  for (const DrawRecord& row : undo->removed)
    context.out << "removed " << row.issue << " " << row.straight << "\n";
  context.out << done.message << "\n";
  return kExitOk;
}

int runRegroup(CommandContext& context) {
  if (!context.arguments.empty())
    return usageError(context, "regroup", "regroup takes no arguments");
  if (!createDataFolders(context)) return kExitFailure;
  const Outcome outcome = regroupRandomly(context.settings);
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
const CommandRegistration undoCommand(
    {"undo", "undo [--yes]",
     "puts the history back as it was before its last change (an import, a paste, an update or "
     "a draw added), naming the draws it removes; without --yes it only says so",
     runUndo, [](const std::vector<std::string>& arguments) {
       // Finding no --yes gives true: a bare "undo" counts as reading, while "undo --yes" runs
       // under the write lock.
       return std::find(arguments.begin(), arguments.end(), "--yes") == arguments.end();
     }});
const CommandRegistration regroupCommand({"regroup", "regroup",
                                          "makes ten new random regroupings of the digits",
                                          runRegroup});

}  // namespace
}  // namespace tolvane::cli
