/*
 * Provides two commands, one that runs the whole statistics and one that shows the patterns of a
 * single item. Both handlers take the same path: settle the omission count from the arguments or
 * settings, read the history, compute, then send rows to the output stream and status or refusal
 * text to the error stream, so redirected output holds only rows. Each step that fails ends the
 * handler with its own exit status. The registration objects at the end tie the handlers to their
 * command names.
 */
#include <ostream>
#include <string>

#include "cli/command_registry.h"
#include "files/program_settings.h"
#include "history/history_file.h"
#include "stats/item_view.h"
#include "stats/omission_count.h"
#include "stats/regrouping_settings.h"
#include "stats/statistics_run.h"

namespace tolvane::cli {
namespace {

// The omission count from "--t T", else the box text saved in the settings
// ("t3" of section "s"), else 1. Both are read as the box reads its text.
bool readOmissionCount(CommandContext& context, size_t first, std::string_view command,
                       int& omissionCount, int& status) {
  const auto& arguments = context.arguments;
  std::optional<std::string> text;
  for (size_t i = first; i < arguments.size(); ++i) {
    // The test on text makes a second --t an unexpected argument, as is a --t with nothing after
    // it. With "--t 3 --t 4", the first pair sets text to 3 and moves i to 1; at i = 2 the option
    // no longer matches and the usage error names it.
    if (arguments[i] == "--t" && i + 1 < arguments.size() && !text) {
      text = arguments[++i];
    } else {
      status = usageError(context, command, "unexpected argument " + arguments[i]);
      return false;
    }
  }
  if (!text) {
    text = savedOmissionCountText(context.settings);
  }
  // The text is checked before it is parsed, so on refusal omissionCount keeps the caller's value
  // and only status is set.
  if (const Outcome refusal = omissionCountRangeRefusal(*text); refusal.refused) {
    context.err << refusal.message << "\n";
    status = kExitFailure;
    return false;
  }
  omissionCount = parseOmissionCount(*text);
  return true;
}

// A run prints some megabytes: they go out in blocks of about a megabyte
// rather than a write per buffer's worth.
void printRows(std::ostream& out, const std::vector<StatsRowCells>& rows) {
  constexpr size_t kBlock = size_t{1} << 20;
  std::string block;
  // A block is written only after a whole row, so it can pass 1,048,576 bytes by up to one row.
  // The extra quarter, 262,144 bytes, lets that row fit without the string growing.
  block.reserve(kBlock + kBlock / 4);
  for (const auto& row : rows) {
    for (size_t c = 0; c < row.size(); ++c) {
      if (c > 0) block += '|';
      block += row[c];
    }
    block += '\n';
    if (block.size() >= kBlock) {
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
      block.clear();
    }
  }
  // Sends what is left after the last full block; with no rows this writes zero bytes.
  out.write(block.data(), static_cast<std::streamsize>(block.size()));
}

int runStats(CommandContext& context) {
  int omissionCount = 0;
  int status = kExitOk;
  if (!readOmissionCount(context, 0, "stats", omissionCount, status)) return status;
  const std::optional<DrawHistory> history = readHistory(context);
  if (!history) return kExitFailure;
  const StatisticsRunResult result =
      runStatistics(context.folder, *history, omissionCount, readRandomGroupings(context.settings));
  if (result.outcome.refused) {
    context.err << result.outcome.message << "\n";
    return kExitFailure;
  }
  printRows(context.out, result.rows);
  context.err << result.issueStatus << "\n"
              << result.itemStatus << "\n"
              << result.timeStatus << "\n";
  // Checked after the rows and status lines are out, so a failure to write the patterns still
  // leaves the full result printed, and only the exit status and an extra message tell of it.
  if (!result.allPatternsWritten) {
    context.err << "3dtolvane-cli: " << result.allPatternsWritten.message() << "\n";
    return kExitFailure;
  }
  return kExitOk;
}

// The item name must come first, so "item --t 3" is answered with the missing-name usage error
// rather than a search for an item called "--t". Option parsing then starts at index 1, past the
// name.
int runItem(CommandContext& context) {
  if (context.arguments.empty() || context.arguments[0] == "--t")
    return usageError(context, "item", "item needs an item name");
  int omissionCount = 0;
  int status = kExitOk;
  if (!readOmissionCount(context, 1, "item", omissionCount, status)) return status;
  const std::string& name = context.arguments[0];
  const std::optional<DrawHistory> history = readHistory(context);
  if (!history) return kExitFailure;
  const ItemViewResult result = showItem(context.folder, *history, omissionCount,
                                         readRandomGroupings(context.settings), name);
  // An unknown item has its own flag and is tested first, so that its message can quote the name
  // as typed.
  if (result.unknownItem) {
    context.err << "3dtolvane-cli: unknown item " << name << "\n";
    return kExitFailure;
  }
  if (result.outcome.refused) {
    context.err << result.outcome.message << "\n";
    return kExitFailure;
  }
  printRows(context.out, result.rows);
  context.err << result.itemStatus << "\n";
  return kExitOk;
}

// Constructing this object is what registers the command; nothing else here refers to it by name.
const CommandRegistration statsCommand(
    {"stats", "stats [--t T]",
     "runs the statistics over the history, writes data/3d/all and prints every row", runStats});
// Carries alwaysOnlyReads because the handler only prints; stats goes without it, since its run
// also writes pattern files.
const CommandRegistration itemCommand({"item", "item NAME [--t T]",
                                       "prints every pattern of one combination item", runItem,
                                       alwaysOnlyReads});

}  // namespace
}  // namespace tolvane::cli
