/*
 * Handles the commands that bring draws into the history, write them out to a file, or start a
 * program upgrade. The handlers check their arguments first; those that work on draws then require
 * the history file before passing the job to the history code. New draws and success messages go
 * to the output stream, refusals to the error stream with a failure status. The handlers share no
 * state beyond the context they are given, and the registrations at the end make them reachable by
 * name.
 */
#include <filesystem>
#include <ostream>

#include "calendar/calendar_date.h"
#include "cli/command_registry.h"
#include "files/text_file.h"
#include "history/draw_import.h"
#include "history/history_file.h"
#include "history/manual_entry.h"
#include "history/results_update.h"
#include "history/user_program_folder.h"
#include "net/online_upgrade.h"
#include "platform/utf8_path.h"
#include "program_version.h"

namespace tolvane::cli {
namespace {

// One draw a line, the same form for update, add and import, so a script can read the output of
// all three alike.
void printRow(std::ostream& out, const DrawRecord& row) {
  out << row.issue << " " << row.straight << " " << row.group << "\n";
}

int runUpdate(CommandContext& context) {
  if (!context.arguments.empty()) return usageError(context, "update", "update takes no arguments");
  if (!historyFileExists(context)) return kExitFailure;
  ResultsUpdateOptions options;
  options.currentYear = localToday().year;
  const ResultsUpdateResult result = runResultsUpdate(context.folder, context.settings, options);
  // Printed before the refusal is looked at: an update can stop at a disputed issue after taking
  // earlier ones, and those rows must still be shown although the exit status is a failure.
  for (const DrawRecord& row : result.newRows) printRow(context.out, row);
  if (result.outcome.refused) {
    context.err << "3dtolvane-cli: " << result.outcome.message << "\n";
    return kExitFailure;
  }
  if (!result.outcome.message.empty()) context.out << result.outcome.message << "\n";
  return kExitOk;
}

// Issue and number travel in one quoted argument, such as "2026001 000"; without the quotes they
// arrive as two and are turned down.
int runAdd(CommandContext& context) {
  if (context.arguments.size() != 1)
    return usageError(context, "add", "add takes one argument, the issue and the number");
  if (!historyFileExists(context)) return kExitFailure;
  const Result<DrawRecord> added = enterDrawManually(context.folder, context.arguments[0]);
  if (!added) {
    context.err << "3dtolvane-cli: " << added.message() << "\n";
    return kExitFailure;
  }
  printRow(context.out, *added);
  return kExitOk;
}

int runUpgrade(CommandContext& context) {
  if (!context.arguments.empty())
    return usageError(context, "upgrade", "upgrade takes no arguments");
  UpgradeOptions options;
  options.currentVersion = kProgramVersion;
  // Asks about the folder the running executable is in, which need not be the folder the command
  // works on (context.folder).
  options.installedCopy = isInstalledCopy(ProgramFolder::ofExecutable().root());
  // Captures context by reference, so the callback may be used only while this handler is running.
  options.launch = [&context](const std::filesystem::path& updater) {
    context.out << "starting " << platform::utf8Text(updater) << "\n";
    // Flushed so that the line is out before the updater starts, not left in a buffer.
    context.out.flush();
    return startProgramFile(updater);
  };
  const UpgradeResult result = runOnlineUpgrade(context.folder, context.settings, options);
  if (!result.outcome.refused) {
    if (!result.outcome.message.empty()) context.out << result.outcome.message << "\n";
    return kExitOk;
  }
  context.err << "3dtolvane-cli: " << result.outcome.message << "\n";
  return kExitFailure;
}

int runImport(CommandContext& context) {
  std::vector<std::string> files;
  bool yes = false;
  for (const std::string& argument : context.arguments) {
    if (argument == "--yes") {
      yes = true;
    } else {
      // Anything but the exact text --yes counts as a file name, in any position. A misspelling
      // such as "draws.csv --Yes" therefore gives two files and ends in the usage error instead of
      // importing without consent.
      files.push_back(argument);
    }
  }
  if (files.size() != 1)
    return usageError(context, "import", "import takes one file of draws and optionally --yes");
  if (!historyFileExists(context)) return kExitFailure;
  // Preparation only yields a plan and its report; the draws are added by applyDrawImport below,
  // once any consent needed is given.
  const DrawImportPreparation prepared =
      prepareDrawImport(context.folder, std::filesystem::u8path(files[0]));
  if (prepared.outcome.refused) {
    context.err << "3dtolvane-cli: " << prepared.outcome.message << "\n";
    return kExitFailure;
  }
  const DrawImportPlan& plan = prepared.plan;
  context.out << drawImportReport(plan) << "\n";
  // Consent is asked for only when there is something to add. A doubtful file with no new draws
  // passes this test and gets its failure status from the last line instead.
  if (plan.needsConsent() && !plan.toAdd.empty() && !yes) {
    context.err << "3dtolvane-cli: "
                << (plan.yearEndDoubts.empty() ? "文件中有冲突、缺期或无法识别的行"
                                               : "年末可能缺期（见上），导入下一年之后就无法再补入")
                << "，未导入；确认导入其余 " << plan.toAdd.size() << " 期请加 --yes\n";
    return kExitFailure;
  }
  const DrawImportResult result = applyDrawImport(context.folder, plan);
  // Whatever was added is listed even when the outcome is a refusal, so the user can see what
  // changed.
  for (const PackedDraw& row : result.added) printRow(context.out, row.record());
  if (result.outcome.refused) {
    context.err << "3dtolvane-cli: " << result.outcome.message << "\n";
    return kExitFailure;
  }
  context.out << drawsImportedText(result.added.size()) << "\n";
  // A doubtful file that added nothing counts as a failure, with or without --yes. A file without
  // doubts that holds no new draws succeeds with a count of 0, and a doubtful one that added 5
  // draws under --yes succeeds too.
  return plan.needsConsent() && result.added.empty() ? kExitFailure : kExitOk;
}

int runExport(CommandContext& context) {
  if (context.arguments.size() != 1)
    return usageError(context, "export", "export takes one file to write");
  if (!historyFileExists(context)) return kExitFailure;
  const Result<size_t> count =
      exportDraws(context.folder, std::filesystem::u8path(context.arguments[0]));
  // This tests whether the export failed, not whether the number of draws is zero.
  if (!count) {
    context.err << "3dtolvane-cli: " << count.message() << "\n";
    return kExitFailure;
  }
  context.out << drawsExportedText(*count) << "\n";
  return kExitOk;
}

const CommandRegistration importCommand(
    {"import", "import FILE [--yes]",
     "appends the draws after the latest one from a table of draws (CSV, tab- or blank-separated "
     "text in UTF-8, UTF-16 or GBK, or an HTML table), finding the issue and number columns by "
     "their names and checking them against the known draws; a file with conflicts, a gap, a "
     "year that may end early or unreadable rows is imported only with --yes",
     runImport});
// Marked alwaysOnlyReads, since the history is only read and the file written is the one the user
// names. The other commands registered here lack the mark because they can change the program's
// data or start the updater.
const CommandRegistration exportCommand(
    {"export", "export FILE",
     "writes the whole history as CSV (期号,开奖号码; UTF-8 with a byte-order mark)", runExport,
     alwaysOnlyReads});

const CommandRegistration updateCommand(
    {"update", "update",
     "fetches the draws after the latest one from the official draw-notice interface (setting "
     "gfjk) and the whole-history archive (setting lswj), both built in, and the results site "
     "(setting kjwz) when set; writes the draws the sources agree on or only one gives, stops "
     "before an issue they give different numbers for (exit 1)",
     runUpdate});
const CommandRegistration addCommand({"add", "add \"ISSUE NUMBER\"",
                                      "appends one draw typed in, e.g. add \"2026001 000\"",
                                      runAdd});
const CommandRegistration upgradeCommand(
    {"upgrade", "upgrade",
     "checks the product site (setting rjwz) for a newer version and starts the updater",
     runUpgrade});

}  // namespace
}  // namespace tolvane::cli
