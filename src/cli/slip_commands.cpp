/*
 * Runs the slip, check, verify and user commands. The first three open a Workspace, which gathers
 * the snapshot, its slip list, the draws and the author data; runSlip then hands it to one handler
 * from its table. Handlers change the list in memory, and the change lasts only when saveWorkspace
 * writes the snapshot back. Commands that compute from the draws ask historyReadable first,
 * because opening the workspace merely records a failed read. Handlers that make slips end in
 * finishWithNewSlips, which keeps the slip files and the stored list in step.
 */
#include <algorithm>
#include <filesystem>
#include <ostream>

#include "base/ascii_text.h"
#include "calendar/calendar_date.h"
#include "cli/command_registry.h"
#include "files/text_file.h"
#include "history/history_file.h"
#include "platform/utf8_path.h"
#include "slips/pattern_slip.h"
#include "slips/prize_check.h"
#include "slips/slip_conversion.h"
#include "slips/slip_name.h"
#include "slips/slip_optimiser.h"
#include "slips/snapshot_file.h"
#include "slips/verification.h"

namespace tolvane::cli {
namespace {

namespace fs = std::filesystem;

// Replaces CR LF pairs only; a carriage return standing alone is kept.
std::string lineBreaksForTerminal(std::string_view text) {
  return replaceAllText(text, "\r\n", "\n");
}

// Messages may hold CR LF breaks, so they are converted before printing. The returned status lets
// a handler print and leave in one statement.
int refuse(CommandContext& context, std::string_view message) {
  context.err << "3dtolvane-cli: " << lineBreaksForTerminal(message) << "\n";
  return kExitFailure;
}

// Notes go to the error stream, so that the output stream holds only results a script can read.
void printNotes(CommandContext& context, const Outcome& outcome) {
  for (const auto& note : outcome.notes) context.err << "3dtolvane-cli: " << note << "\n";
}

// The slip list lives in the snapshot file, where the window finds it at
// its next start; the rest of the snapshot is kept as it is.
struct Workspace {
  // Kept whole because saveWorkspace writes all of it back with just the slip names exchanged.
  Snapshot snapshot;
  // The working copy. snapshot.slipNames keeps the names as they were read until saveWorkspace
  // overwrites them.
  SlipList list;
  // To be used for calculation only after historyReadable has agreed.
  DrawHistory history;
  // Empty means that the read did not fail.
  std::string historyFailure;  // why the history file could not be read
  SlipAuthor author;
};

// Commands that work out their numbers from the draws refuse a history file
// that cannot be read, rather than go on as if there were no draws.
bool historyReadable(CommandContext& context, const Workspace& workspace) {
  if (workspace.historyFailure.empty()) return true;
  refuse(context, workspace.historyFailure);
  return false;
}

// Reports no failure itself: a history that cannot be read is stored in the workspace, so that
// listing, showing, converting and deleting slips still work without the draws.
Workspace openWorkspace(const CommandContext& context) {
  Workspace workspace;
  workspace.snapshot = readSnapshotFile(context.folder.snapshotFile());
  workspace.list = SlipList(workspace.snapshot.slipNames);
  HistoryFileRead read = readHistoryFile(context.folder.historyFile());
  workspace.history = std::move(read.history);
  workspace.historyFailure = std::move(read.failure);
  // May be empty. runSlip refuses that, while check and verify run without a user name.
  workspace.author.userName = context.settings.stored(settings::kUserName);
  workspace.author.dateText = shortDateText(localToday());
  return workspace;
}

// The names are copied from the list into the snapshot first; without that step the old list would
// be written back.
int saveWorkspace(CommandContext& context, Workspace& workspace) {
  workspace.snapshot.slipNames = workspace.list.names();
  const WriteResult written = writeSnapshotFile(context.folder.snapshotFile(), workspace.snapshot);
  if (!written) return refuse(context, written.message());
  return kExitOk;
}

// Checks the named entries of the list; every name must be an entry.
bool checkNamed(CommandContext& context, SlipList& list, const std::vector<std::string>& names) {
  // Entries checked before an unknown name stay checked, which does no harm as the callers then
  // leave without saving. Entries not named are not touched.
  for (const auto& name : names) {
    const auto index = list.find(name);
    if (!index) {
      context.err << "3dtolvane-cli: " << name << " is not in the slip list\n";
      return false;
    }
    list.setChecked(*index, true);
  }
  return true;
}

// Common end of the commands that make slips: notes, refusal, saving, then the new names. The
// names are printed only after the list is stored, so a printed slip is also a listed one.
int finishWithNewSlips(CommandContext& context, Workspace& workspace, const Outcome& outcome) {
  printNotes(context, outcome);
  if (outcome.refused) return refuse(context, outcome.message);
  // Has to be a copy taken now, because saveWorkspace replaces snapshot.slipNames even when the
  // write then fails.
  const std::vector<std::string> listedBefore = workspace.snapshot.slipNames;
  if (const int saved = saveWorkspace(context, workspace); saved != kExitOk) {
    // The list could not be written: a new slip file that no list names
    // would be lost from view, so it goes again.
    for (const auto& name : outcome.newSlips) {
      // A slip that was listed before is still named by the stored list, so its file stays. With A
      // listed and A and B new, only B's file is removed.
      if (std::find(listedBefore.begin(), listedBefore.end(), name) != listedBefore.end()) continue;
      std::error_code error;
      // A failed removal is ignored; the status and message of the failed save are what the caller
      // gets.
      fs::remove(context.folder.slipFile(name), error);
    }
    return saved;
  }
  for (const auto& name : outcome.newSlips) context.out << name << "\n";
  return kExitOk;
}

// The target issue is worked out from the draws and the current year, so the history has to be
// readable before it is asked for.
int slipMake(CommandContext& context, Workspace& workspace, const std::vector<std::string>& args) {
  if (args.size() != 2) return usageError(context, "slip", "slip make takes ITEM and LABEL");
  if (!historyReadable(context, workspace)) return kExitFailure;
  const auto groupings = readRandomGroupings(context.settings);
  const std::string issue = targetIssue(workspace.history, localToday().year);
  const Outcome outcome =
      makePatternSlip(workspace.list, context.folder, workspace.history, issue, args[0], args[1],
                      std::nullopt, groupings, workspace.author);
  return finishWithNewSlips(context, workspace, outcome);
}

int slipCompound(CommandContext& context, Workspace& workspace,
                 const std::vector<std::string>& args) {
  if (args.size() != 3) return usageError(context, "slip", "slip compound takes D1 D2 D3");
  const PositionDigits digits{args[0], args[1], args[2]};
  // Only when all three positions equal the full digit string is the slip refused; one narrower
  // position, such as "012", lets it through.
  if (digits.first == "0123456789" && digits.second == digits.first &&
      digits.third == digits.first) {
    return refuse(context,
                  "every position allows all ten digits: no position-compound slip is made");
  }
  if (!historyReadable(context, workspace)) return kExitFailure;
  const std::string issue = targetIssue(workspace.history, localToday().year);
  return finishWithNewSlips(
      context, workspace,
      makePositionCompoundSlip(workspace.list, context.folder, issue, digits, workspace.author));
}

int slipList(CommandContext& context, Workspace& workspace, const std::vector<std::string>& args) {
  if (!args.empty()) return usageError(context, "slip", "slip list takes no arguments");
  for (const auto& name : workspace.list.names()) context.out << name << "\n";
  return kExitOk;
}

// Reads the slip file directly, so the slip need not be in the list and the workspace goes unused.
// The name is checked before it becomes part of a path.
int slipShow(CommandContext& context, Workspace&, const std::vector<std::string>& args) {
  if (args.size() != 1) return usageError(context, "slip", "slip show takes NAME");
  if (const Outcome unsafe = slipNameRefusal(args[0]); unsafe.refused)
    return refuse(context, unsafe.message);
  const fs::path file = context.folder.slipFile(args[0]);
  std::error_code error;
  if (!fs::exists(file, error)) return refuse(context, "there is no slip file for " + args[0]);
  context.out << lineBreaksForTerminal(readWholeFile(file));
  return kExitOk;
}

int slipOptimise(CommandContext& context, Workspace& workspace,
                 const std::vector<std::string>& args) {
  if (args.size() < 2) return usageError(context, "slip", "slip optimise takes LO-HI and NAME...");
  // Looks only for the hyphen; the text of the range goes on to optimiseSlips unparsed.
  if (!contains(args[0], "-")) {
    return usageError(context, "slip", "the tolerance range must be written LO-HI");
  }
  // The names start at position 1, after the range. The marks set here choose the slips that
  // prepareOptimise and optimiseSlips work on, so this has to come first.
  if (!checkNamed(context, workspace.list, {args.begin() + 1, args.end()})) return kExitFailure;
  if (const auto preparation = prepareOptimise(workspace.list); !preparation) {
    return refuse(context, preparation.message());
  }
  if (!historyReadable(context, workspace)) return kExitFailure;
  const OptimiseRequest request{args[0], targetIssue(workspace.history, localToday().year),
                                workspace.author};
  return finishWithNewSlips(context, workspace,
                            optimiseSlips(workspace.list, context.folder, request));
}

int slipConvert(CommandContext& context, Workspace& workspace,
                const std::vector<std::string>& allArgs) {
  // --replace answers the window's question "…已存在，要替换吗？" with 是.
  std::vector<std::string> args;
  bool replace = false;
  // --replace may stand anywhere among the arguments; taking it out first leaves the kind at
  // position 0 and the names after it.
  for (const auto& arg : allArgs) {
    if (arg == "--replace") {
      replace = true;
    } else {
      args.push_back(arg);
    }
  }
  if (args.size() < 2 || (args[0] != "group" && args[0] != "straight")) {
    return usageError(context, "slip", "slip convert takes group|straight and NAME...");
  }
  if (!checkNamed(context, workspace.list, {args.begin() + 1, args.end()})) return kExitFailure;
  // The word names the kind wanted, so "group" converts from straight and "straight" converts from
  // group.
  const SlipConversion conversion =
      args[0] == "group" ? SlipConversion::StraightToGroup : SlipConversion::GroupToStraight;
  std::vector<std::string> kept;
  const Outcome outcome = convertSlips(workspace.list, context.folder, conversion, workspace.author,
                                       [replace, &kept](const std::string& question) {
                                         // Called with a question when a slip already exists.
                                         // Without --replace the answer is no, and the question is
                                         // kept so that it can be told after the other slips are
                                         // dealt with.
                                         if (!replace) kept.push_back(question);
                                         return replace;
                                       });
  // Said only when nothing else explains the empty result: no refusal, no new slip and no
  // replacement declined.
  if (!outcome.refused && outcome.newSlips.empty() && kept.empty()) {
    context.err << "3dtolvane-cli: no slip of the other kind with numbers among those named; "
                   "nothing converted\n";
  }
  // Slips that were converted are saved and printed even if others were declined. Each declined
  // question then sets the failure status, so a partly done command does not report success.
  int status = finishWithNewSlips(context, workspace, outcome);
  for (const auto& question : kept) {
    status = refuse(context, question + "（未替换；要替换请加 --replace）");
  }
  return status;
}

// "清除未选" of the window for the named slips: their files are deleted and
// their entries removed; every name must be a safe name in the list.
int slipDelete(CommandContext& context, Workspace& workspace,
               const std::vector<std::string>& args) {
  if (args.empty()) return usageError(context, "slip", "slip delete takes NAME...");
  // A separate pass over all names, so that a bad one refuses the command before the list is
  // touched.
  for (const auto& name : args) {
    if (const Outcome unsafe = slipNameRefusal(name); unsafe.refused)
      return refuse(context, unsafe.message);
  }
  // The list deletes its unchecked entries: everything but the named is checked.
  workspace.list.checkAll();
  // With A, B and C listed, "slip delete B" leaves A and C checked and B unchecked. An unknown
  // name returns before deleteUnchecked, so nothing is deleted yet.
  for (const auto& name : args) {
    const auto index = workspace.list.find(name);
    if (!index) {
      context.err << "3dtolvane-cli: " << name << " is not in the slip list\n";
      return kExitFailure;
    }
    workspace.list.setChecked(*index, false);
  }
  const Outcome outcome = workspace.list.deleteUnchecked(context.folder);
  if (outcome.refused) return refuse(context, outcome.message);
  printNotes(context, outcome);
  // Saved even when there are notes, so that the stored list follows whatever was deleted.
  if (const int saved = saveWorkspace(context, workspace); saved != kExitOk) return saved;
  // Notes mean that something about the deletion needs saying, so the status is failure although
  // the list was saved.
  return outcome.notes.empty() ? kExitOk : kExitFailure;
}

int runSlip(CommandContext& context) {
  if (context.arguments.empty()) return usageError(context, "slip", "slip needs a subcommand");
  const std::string subcommand = context.arguments[0];
  const std::vector<std::string> args(context.arguments.begin() + 1, context.arguments.end());
  using Handler = int (*)(CommandContext&, Workspace&, const std::vector<std::string>&);
  // All handlers share one signature, so a new subcommand needs a function and a row here, plus
  // its name in slipCommand's test if it only reads. Both spellings of optimise lead to the same
  // handler.
  const std::vector<std::pair<std::string_view, Handler>> handlers = {
      {"make", slipMake},       {"compound", slipCompound}, {"list", slipList},
      {"show", slipShow},       {"optimise", slipOptimise}, {"optimize", slipOptimise},
      {"convert", slipConvert}, {"delete", slipDelete},
  };
  Handler handler = nullptr;
  for (const auto& [name, candidate] : handlers) {
    if (name == subcommand) handler = candidate;
  }
  // An unknown subcommand leaves before folders are created or the workspace is read.
  if (handler == nullptr)
    return usageError(context, "slip", "unknown slip subcommand " + subcommand);
  if (!createDataFolders(context)) return kExitFailure;
  Workspace workspace = openWorkspace(context);
  // Asked of all subcommands alike, before the handler runs, so no slip is made with an empty
  // author name.
  if (workspace.author.userName.empty()) {
    return refuse(context, "no user name is stored; set it first with: 3dtolvane-cli user NAME");
  }
  return handler(context, workspace, args);
}

// Checks the slips against the draws and prints the filled report and where it lies. The workspace
// is not saved, so the stored slip list stays as it was.
int runCheck(CommandContext& context) {
  if (!context.arguments.empty()) return usageError(context, "check", "check takes no arguments");
  if (!createDataFolders(context)) return kExitFailure;
  Workspace workspace = openWorkspace(context);
  if (!historyReadable(context, workspace)) return kExitFailure;
  const PrizeCheckOutcome result =
      checkPrizes(workspace.list, context.folder, workspace.history, workspace.author.dateText);
  if (result.outcome.refused) return refuse(context, result.outcome.message);
  context.out << lineBreaksForTerminal(result.filledReportText);
  context.out << "report: " << platform::utf8Text(context.folder.reportTextFile()) << ", "
              << platform::utf8Text(result.fileToOpen) << "\n";
  return kExitOk;
}

// The rows of the last statistics run as the all-patterns file keeps them.
std::vector<StatsRowCells> allPatternsRows(const ProgramFolder& folder) {
  std::vector<StatsRowCells> rows;
  for (const auto& line : splitCrLf(readWholeFile(folder.allPatternsFile()))) {
    // Skips blank lines, such as the piece after a final line break, which would otherwise become
    // empty rows.
    if (line.empty()) continue;
    StatsRowCells cells;
    const auto parts = splitText(line, '|');
    // Stops at the shorter of the two: surplus parts are dropped, and cells without a part keep
    // their initial value.
    for (size_t c = 0; c < cells.size() && c < parts.size(); ++c) cells[c] = parts[c];
    rows.push_back(std::move(cells));
  }
  return rows;
}

int runVerify(CommandContext& context) {
  // True for exactly one argument, "--all"; the test below turns every other non-empty list into a
  // usage error.
  const bool allPatterns = context.arguments.size() == 1 && context.arguments[0] == "--all";
  if (!context.arguments.empty() && !allPatterns) {
    return usageError(context, "verify", "verify takes only --all");
  }
  Workspace workspace = openWorkspace(context);
  if (!historyReadable(context, workspace)) return kExitFailure;
  StatsGrid grid;
  // Takes the rows of the all-patterns file with --all, else those stored in the snapshot;
  // verifyRows treats both alike.
  grid.setRows(allPatterns ? allPatternsRows(context.folder) : workspace.snapshot.rows);
  const VerificationOutcome result =
      verifyRows(grid, workspace.history, readRandomGroupings(context.settings));
  if (result.outcome.refused) return refuse(context, result.outcome.message);
  context.out << lineBreaksForTerminal(result.outcome.message) << "\n";
  // hitRows holds positions in the grid counted from 0, so index 0 is printed as 1.
  for (const size_t index : result.hitRows) {
    const StatsRowCells& cells = grid.row(index).cells;
    context.out << "  " << index + 1 << ": " << cells[1] << " " << cells[2] << "\n";
  }
  return kExitOk;
}

int runUser(CommandContext& context) {
  if (context.arguments.size() != 1 || context.arguments[0].empty()) {
    return usageError(context, "user", "user takes one non-empty NAME");
  }
  const std::string& name = context.arguments[0];
  for (const char c : name) {
    // char may be signed, in which case the bytes of a UTF-8 name above 0x7F would be negative and
    // count as control characters. As unsigned they pass.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F)
      return refuse(context, "a user name holds no control characters");
  }
  if (!createDataFolders(context)) return kExitFailure;
  // The name is confirmed only after set() reports that it was written.
  const WriteResult written = context.settings.set(settings::kUserName, name);
  if (!written) return refuse(context, written.message());
  context.out << "user name stored: " << name << "\n";
  return kExitOk;
}

const CommandRegistration slipCommand(
    {"slip",
     "slip make ITEM LABEL | compound D1 D2 D3 | list | show NAME | optimise LO-HI NAME... | "
     "convert group|straight NAME... [--replace] | delete NAME...",
     "makes, lists, shows, optimises, converts and deletes bet slips (the slip list of the "
     "snapshot)",
     runSlip, [](const std::vector<std::string>& arguments) {
       // The other subcommands, and a missing one, count as changing and run under the folder's
       // write lock.
       return !arguments.empty() && (arguments[0] == "list" || arguments[0] == "show");
     }});
// Gives no onlyReads, as the report files are written in the folder; the command therefore runs
// under the write lock.
const CommandRegistration checkCommand(
    {"check", "check", "checks every slip of the list for prizes and writes the report files",
     runCheck});
const CommandRegistration verifyCommand(
    {"verify", "verify", "tests the latest draw against the rows of the saved statistics view",
     runVerify, alwaysOnlyReads});
const CommandRegistration userCommand({"user", "user NAME", "stores the user name printed on slips",
                                       runUser});

}  // namespace
}  // namespace tolvane::cli
