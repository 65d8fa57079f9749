/*
 * Reads the command's arguments into a backtest plan, replays it over the history file and prints
 * the report, with a CSV file on request. Parsing touches neither the history nor the streams: it
 * hands back a problem text, which the command turns into a usage error. Refusals after that point
 * end with the failure status instead. The object at the end of the file makes the command known
 * to the registry.
 */
#include <functional>
#include <optional>
#include <ostream>
#include <thread>

#include "backtest/backtest_report.h"
#include "backtest/backtest_run.h"
#include "cli/command_registry.h"
#include "files/number_text.h"
#include "files/output_target.h"
#include "files/program_settings.h"
#include "files/text_file.h"
#include "history/history_file.h"
#include "stats/regrouping_settings.h"

namespace tolvane::cli {
namespace {

constexpr std::string_view kUsage =
    "backtest --last N [--t T] [--multiple M] (--items \"NAME,NAME,...\" [--optimise LO-HI] | "
    "--top K [--family NAME] | --min-due X | --min-omission X) [--csv FILE]";

struct Arguments {
  BacktestPlan plan;
  std::optional<std::string> csv;
  std::string omissionText;  // T as given, or as the window left it
};

// Reads the arguments into a plan; returns the usage problem, empty when
// they are all right.
std::string readArguments(const CommandContext& context, Arguments& parsed) {
  const auto& arguments = context.arguments;
  BacktestPlan& plan = parsed.plan;
  std::optional<std::string> omissionText;
  bool last = false;
  // Counts how often a selection option is given, not which ones, so "--top 5 --top 6" makes 2 and
  // is refused after the loop just like "--top 5 --min-due 3".
  int forms = 0;
  bool optimise = false;
  bool family = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& name = arguments[i];
    // Each option takes a value, so a last word without one is refused before its name is looked
    // at. The next word is taken as the value whatever it looks like: "--t --last" makes "--last"
    // the text of T.
    if (i + 1 >= arguments.size()) return name + " needs a value";
    const std::string& value = arguments[++i];
    long long number = 0;
    auto readWhole = [&] {
      // The number is stored even when reading failed, so it may be used only after the lambda has
      // returned true.
      const WholeNumber read = readWholeNumber(value);
      number = read.value;
      return read.ok();
    };
    auto whole = [&](long long low, long long high) {
      return readWhole() && number >= low && number <= high;
    };
    if (name == "--last") {
      if (!whole(1, 1000000)) return "--last needs a whole number of issues from 1";
      plan.range.last = static_cast<int>(number);
      last = true;
    } else if (name == "--t") {
      omissionText = value;
    } else if (name == "--multiple") {
      if (!whole(1, 10000)) return "--multiple needs a whole number from 1 to 10000";
      plan.multiple = static_cast<int>(number);
    } else if (name == "--items") {
      plan.rule.form = SelectionForm::MarkedItems;
      plan.rule.items.clear();
      // Empty names are dropped: "A,,B" gives two items, while "," gives none and is refused
      // below.
      for (std::string& item : splitText(value, ','))
        if (!item.empty()) plan.rule.items.push_back(std::move(item));
      if (plan.rule.items.empty()) return "--items needs at least one item name";
      ++forms;
    } else if (name == "--optimise") {
      plan.rule.optimise = parseOptimiseRange(value);
      if (!plan.rule.optimise) return "--optimise needs LO-HI, two whole numbers with LO <= HI";
      optimise = true;
    } else if (name == "--top") {
      if (!whole(1, 100000)) return "--top needs a whole number from 1";
      plan.rule.form = SelectionForm::TopDue;
      plan.rule.top = static_cast<int>(number);
      ++forms;
    } else if (name == "--family") {
      plan.rule.family = value;
      family = true;
    } else if (name == "--min-due" || name == "--min-omission") {
      // Both options share this branch and differ only in the column compared. No bounds are set
      // here, unlike for the other numbers.
      if (!readWhole()) return name + " needs a whole number";
      plan.rule.form = SelectionForm::Threshold;
      plan.rule.column = name == "--min-due" ? ThresholdColumn::Due : ThresholdColumn::Omission;
      plan.rule.minimum = number;
      ++forms;
    } else if (name == "--csv") {
      parsed.csv = value;
    } else {
      return "unexpected argument " + name;
    }
  }
  // Rules between options wait until all words are read, so their order is free: "--optimise 1-9
  // --items A" passes. The count comes before the form checks because only with exactly one
  // selection option does the form in the plan speak for the whole command line.
  if (!last) return "--last N is required";
  if (forms != 1) return "give exactly one of --items, --top, --min-due and --min-omission";
  if (optimise && plan.rule.form != SelectionForm::MarkedItems)
    return "--optimise goes with --items only";
  if (family && plan.rule.form != SelectionForm::TopDue) return "--family goes with --top only";
  // The saved text is used only when --t is absent; an empty text given with --t still counts as
  // given.
  if (!omissionText) {
    omissionText = savedOmissionCountText(context.settings);
  }
  parsed.omissionText = *omissionText;
  return {};
}

// A long run tells its progress on the error stream: the totals on the
// output stay as scripts read them.
std::function<void(int, int)> progressLines(const BacktestPlan& plan, std::ostream& err) {
  // The captured ProgressLines lives as long as the callback, so it can carry state from one call
  // to the next, which is why the lambda is mutable. The stream is held by reference and must
  // outlive the run.
  return [&err, lines = ProgressLines(plan)](int done, int total) mutable {
    if (const auto line = lines.after(static_cast<size_t>(done), static_cast<size_t>(total)))
      err << *line << "\n" << std::flush;
  };
}

int runBacktestCommand(CommandContext& context) {
  Arguments parsed;
  if (const std::string problem = readArguments(context, parsed); !problem.empty())
    return usageError(context, "backtest", problem);
  // T may come from the saved settings and not from the command line; a T that is refused here
  // gives the failure status, without the usage text.
  const Result<int> omission = readBacktestOmissionCount(parsed.omissionText);
  if (!omission) {
    context.err << "3dtolvane-cli: " << omission.message() << "\n";
    return kExitFailure;
  }
  parsed.plan.omissionCount = *omission;
  // The reason has already been printed by the check, so only the status is left to return.
  if (!historyFileExists(context)) return kExitFailure;
  const DrawHistory history = loadHistoryFile(context.folder.historyFile());
  BacktestOptions options;
  options.groupings = readRandomGroupings(context.settings);
  // The standard lets hardware_concurrency return 0 when the number is unknown; the maximum keeps
  // at least one thread.
  options.threads = std::max(1u, std::thread::hardware_concurrency());
  options.control.progress = progressLines(parsed.plan, context.err);
  const BacktestResult result = runBacktest(history, parsed.plan, options);
  if (result.outcome.refused) {
    context.err << "3dtolvane-cli: " << result.outcome.message << "\n";
    return kExitFailure;
  }
  for (const auto& line : backtestReportLines(result)) context.out << line << "\n";
  // The report is already on the output by now, so a CSV file that cannot be written changes the
  // exit status but not the printed result.
  if (parsed.csv) {
    const WriteResult written =
        writeOutputFile(context.folder, std::filesystem::u8path(*parsed.csv),
                        [&result](const auto& file) { return writeBacktestCsv(file, result); });
    if (!written) {
      context.err << "3dtolvane-cli: " << written.message() << "\n";
      return kExitFailure;
    }
  }
  return kExitOk;
}

// Being marked as reading only, the command runs without the write lock and gets the real streams
// instead of held ones, so its progress lines come out while it works.
const CommandRegistration backtestCommand(
    {"backtest", std::string(kUsage),
     "replays a selection rule over past draws and prints cost, prizes and the chance baseline",
     runBacktestCommand, alwaysOnlyReads});

}  // namespace
}  // namespace tolvane::cli
