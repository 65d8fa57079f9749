/*
 * Runs the plan subcommands: runPlan picks a handler by the first argument, and the handler checks
 * the rest, then works on the plan file, mostly through a PlanPanel. Handlers that depend on the
 * date or the draws build a PlanClock first. To work on one stored plan, openNamedPlan lists the
 * plans, makes the named one current and views it, in that order. Deleting plans and ordering
 * several at once go through the checked marks of the list instead. Refusals are printed where
 * they arise and come back as an exit status.
 */
#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "calendar/calendar_date.h"
#include "cli/command_registry.h"
#include "files/text_file.h"
#include "history/history_file.h"
#include "plans/plan_edits.h"
#include "plans/plan_orders.h"
#include "plans/plan_panel.h"
#include "plans/plan_slip.h"
#include "plans/plan_text.h"
#include "platform/utf8_path.h"
#include "slips/slip_name.h"

namespace tolvane::cli {
namespace {

// Nothing is parsed from this text: an option added to a handler's parsePlanArguments call has to
// be added here by hand.
constexpr std::string_view kPlanUsage =
    "plan make SLIP [--bets A] [--price P] [--prize W] [--issues N] [--first-multiple G]\n"
    "                 [--step F] [--first-issue S] [--return-rate H | --no-return-rate]\n"
    "                 [--net-profit D] [--per-issue E] [--append] [--replace]\n"
    "                 [--today YYYY-MM-DD]\n"
    "       plan list\n"
    "       plan show NAME [--today YYYY-MM-DD]\n"
    "       plan delete NAME...\n"
    "       plan edit NAME ROW (--issue NNNNNNN | --date YYYY-MM-DD) [--today YYYY-MM-DD]\n"
    "       plan order NAME [NUMBER=MULTIPLE...] [--today YYYY-MM-DD]\n"
    "       plan order --all NAME... [--today YYYY-MM-DD]";

// Returns the failure status so that a handler can print its refusal and leave in one statement.
int refuse(CommandContext& context, std::string_view message) {
  context.err << "3dtolvane-cli: " << message << "\n";
  return kExitFailure;
}

// "2026-03-01" exactly; nothing for anything else.
std::optional<CalendarDate> parseTodayOption(std::string_view text) {
  return parseExactPlanDate(text);
}

// The arguments of a plan command: positional ones, "--name value" options
// and "--flag" switches.
struct PlanArguments {
  // In the order given, without the subcommand itself.
  std::vector<std::string> positional;
  // Keyed by the option with its dashes, as in "--today"; the values are unchecked text.
  std::map<std::string, std::string> options;
  std::vector<std::string> switches;

  bool has(const std::string& name) const {
    return std::find(switches.begin(), switches.end(), name) != switches.end();
  }
};

// Parses a subcommand's arguments against the options and switches it
// allows. Nothing when they do not parse: the usage error has been told.
std::optional<PlanArguments> parsePlanArguments(CommandContext& context,
                                                const std::vector<std::string>& valueOptions,
                                                const std::vector<std::string>& flagOptions) {
  PlanArguments parsed;
  const std::vector<std::string>& arguments = context.arguments;
  // Starts at 1 because argument 0 is the subcommand, which runPlan has already matched.
  for (size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Only a leading "--" marks an option, so "-5" or "123=2" is positional.
    if (argument.rfind("--", 0) != 0) {
      parsed.positional.push_back(argument);
      continue;
    }
    if (std::find(flagOptions.begin(), flagOptions.end(), argument) != flagOptions.end()) {
      parsed.switches.push_back(argument);
      continue;
    }
    // A name in neither list is refused here, which keeps an option of one subcommand from being
    // silently ignored by another.
    if (std::find(valueOptions.begin(), valueOptions.end(), argument) == valueOptions.end()) {
      usageError(context, "plan", "unknown option " + argument);
      return std::nullopt;
    }
    if (i + 1 >= arguments.size()) {
      usageError(context, "plan", "option " + argument + " needs a value");
      return std::nullopt;
    }
    // The next argument is the value whatever it looks like: "--step --append" stores "--append"
    // as the step and sets no switch. When an option is repeated, the last value wins.
    parsed.options[argument] = arguments[++i];
  }
  return parsed;
}

// Today (--today, else the computer's date) and the latest draw, which decide
// the past rows of a plan. Nothing for a --today that is no date or a history
// file that cannot be read: the usage error or the refusal has been told.
std::optional<PlanClock> planClock(CommandContext& context, const PlanArguments& arguments,
                                   int& exitStatus) {
  // Set before the date is looked at, so the one early return that leaves it alone is the bad
  // --today; a history failure overwrites it with the refusal's status. On success the caller
  // ignores it.
  exitStatus = kExitUsage;
  PlanClock clock{localToday(), {}};
  if (const auto today = arguments.options.find("--today"); today != arguments.options.end()) {
    const auto date = parseTodayOption(today->second);
    if (!date) {
      usageError(context, "plan", "--today needs a date as YYYY-MM-DD");
      return std::nullopt;
    }
    clock.today = *date;
  }
  const HistoryFileRead read = readHistoryFile(context.folder.historyFile());
  if (!read.ok()) {
    exitStatus = refuse(context, read.failure);
    return std::nullopt;
  }
  // latest() needs at least one draw; with an empty history the clock keeps the blank latest issue
  // it was built with.
  if (!read.history.empty()) clock.latestDrawIssue = read.history.latest().issue;
  return clock;
}

// Drops the carriage returns, so that "a\r\nb" prints as "a\nb"; the files get the text with its
// CR LF breaks.
std::string terminalText(std::string_view crLfText) {
  std::string out;
  for (const char c : crLfText) {
    if (c != '\r') out.push_back(c);
  }
  return out;
}

// The panel with the stored plans listed; the named plan (if any) current.
std::optional<std::string> listPlans(CommandContext& context, PlanPanel& panel,
                                     const std::vector<std::string>& names) {
  openPlanPanel(panel, context.folder.planFile());
  // All names are looked up before the caller acts, so one unknown name refuses the whole command.
  // Making an entry current is left to selectPlan.
  for (const auto& name : names) {
    const auto found =
        std::find_if(panel.list.begin(), panel.list.end(),
                     [&name](const PlanListEntry& entry) { return entry.name == name; });
    if (found == panel.list.end()) return "there is no plan named " + name;
  }
  return std::nullopt;
}

// Changes nothing when the name is not listed, so the caller has to check that first;
// openNamedPlan does so through listPlans.
void selectPlan(PlanPanel& panel, const std::string& name) {
  for (size_t i = 0; i < panel.list.size(); ++i) {
    if (panel.list[i].name == name) panel.currentEntry = i;
  }
}

// The panel with the named plan open, as a double click on it opens it; the
// refusal when it cannot be listed.
std::optional<std::string> openNamedPlan(CommandContext& context, PlanPanel& panel,
                                         const std::string& name, const PlanClock& clock) {
  if (auto problem = listPlans(context, panel, {name})) return problem;
  // viewPlan is given no name and works from the panel, so the entry has to be current before the
  // call.
  selectPlan(panel, name);
  viewPlan(panel, clock, context.folder.planFile());
  return std::nullopt;
}

// Rebuilds in a panel what the window would hold: the slip is shown, the options are laid over the
// parameters, and makePlan works from the result. The checks come before the folders are created,
// so a refused command leaves the plan file alone.
int runMake(CommandContext& context) {
  const auto parsed = parsePlanArguments(
      context,
      {"--bets", "--price", "--prize", "--issues", "--first-multiple", "--step", "--first-issue",
       "--return-rate", "--net-profit", "--per-issue", "--today"},
      {"--no-return-rate", "--append", "--replace"});
  if (!parsed) return kExitUsage;
  const PlanArguments& arguments = *parsed;
  if (arguments.positional.size() != 1)
    return usageError(context, "plan", "plan make takes one SLIP");
  // One option ticks the return-rate box and the other clears it, so both together would have no
  // clear meaning.
  if (arguments.options.count("--return-rate") && arguments.has("--no-return-rate")) {
    return usageError(context, "plan", "--return-rate and --no-return-rate exclude each other");
  }
  int clockFailure = kExitUsage;
  const auto clock = planClock(context, arguments, clockFailure);
  if (!clock) return clockFailure;

  const std::string& slipName = arguments.positional.front();
  // The name is checked before slipFile turns it into a path, so that separators or ".." cannot
  // lead the lookup out of the slip folder.
  if (!isSafeSlipName(slipName)) {
    return refuse(context, "the slip name \"" + slipName +
                               "\" is not a plain file name: it must not be empty or hold path "
                               "separators, \"..\", a drive or control characters");
  }
  const auto slipFile = context.folder.slipFile(slipName);
  // With an error code the test does not throw; a missing file, a directory and a failed lookup
  // all end in the same refusal.
  std::error_code error;
  if (!std::filesystem::is_regular_file(slipFile, error)) {
    return refuse(context, "there is no slip file " + platform::utf8Text(slipFile));
  }

  PlanPanel panel;
  openPlanPanel(panel, context.folder.planFile());
  showSlipInPlanPanel(panel, slipName, readWholeFile(slipFile));
  // Appending starts from the stored rows of the plan named after this slip. When there is no such
  // plan, the table stays as showing the slip left it.
  if (arguments.has("--append")) {
    if (const auto stored = loadPlan(context.folder.planFile(), planNameOfSlip(slipName))) {
      panel.table = PlanTable::fromCells(stored->rows);
    }
  }

  // A reference into the panel, so what is set below reaches makePlan.
  PlanParameters& parameters = panel.parameters;
  // Pairs each option with the text field it fills. An option listed in the parse call above but
  // absent here would be accepted and have no effect, unless it is handled separately as --today
  // is.
  const std::pair<const char*, PlanField> fields[] = {{"--bets", kFieldBetCount},
                                                      {"--price", kFieldPrice},
                                                      {"--prize", kFieldPrize},
                                                      {"--issues", kFieldIssueCount},
                                                      {"--first-multiple", kFieldFirstMultiple},
                                                      {"--step", kFieldStep},
                                                      {"--first-issue", kFieldFirstIssue},
                                                      {"--return-rate", kFieldReturnRate},
                                                      {"--net-profit", kFieldNetProfit},
                                                      {"--per-issue", kFieldPerIssue}};
  // Runs after the slip is shown, so that given options win over the values already in the panel;
  // an option left out keeps the panel's value. The texts go in unparsed.
  for (const auto& [option, field] : fields) {
    if (const auto value = arguments.options.find(option); value != arguments.options.end()) {
      parameters.texts[field] = value->second;
    }
  }
  // Giving a rate also ticks its box. With neither return-rate option the box stays as the panel
  // has it.
  if (arguments.options.count("--return-rate")) parameters.returnRateChecked = true;
  if (arguments.has("--no-return-rate")) parameters.returnRateChecked = false;
  // These two boxes can only be ticked from here; without the option the panel's setting stands.
  if (arguments.options.count("--net-profit")) parameters.netProfitChecked = true;
  if (arguments.options.count("--per-issue")) parameters.perIssueChecked = true;
  // Set in both directions, unlike the boxes above: without --append it is cleared.
  parameters.appendChecked = arguments.has("--append");

  // --replace answers the window's question "…已存在，要替换吗？" with 是.
  if (const auto question = planReplacementQuestion(panel, slipName, context.folder.planFile());
      question && !arguments.has("--replace")) {
    // Leaves before anything is written, so the existing plan stays as it was.
    return refuse(context, *question + "（未替换；要替换请加 --replace）");
  }
  if (!createDataFolders(context)) return kExitFailure;
  const Outcome outcome = makePlan(panel, slipName, *clock, context.folder.planFile());
  if (outcome.refused) return refuse(context, outcome.message);
  // Prints the panel's table after makePlan has worked on that panel, not a fresh read of the plan
  // file.
  context.out << panel.table.text();
  return kExitOk;
}

int runList(CommandContext& context) {
  // The one argument allowed is the word "list" itself.
  if (context.arguments.size() != 1)
    return usageError(context, "plan", "plan list takes no arguments");
  for (const auto& name : readPlanNames(context.folder.planFile())) context.out << name << "\n";
  return kExitOk;
}

// Opens the plan in a panel rather than printing stored rows, so the table is the one viewPlan
// gives for the clock's day and latest draw.
int runShow(CommandContext& context) {
  const auto parsed = parsePlanArguments(context, {"--today"}, {});
  if (!parsed) return kExitUsage;
  const PlanArguments& arguments = *parsed;
  if (arguments.positional.size() != 1)
    return usageError(context, "plan", "plan show takes one NAME");
  int clockFailure = kExitUsage;
  const auto clock = planClock(context, arguments, clockFailure);
  if (!clock) return clockFailure;
  PlanPanel panel;
  const std::string& name = arguments.positional.front();
  if (const auto problem = openNamedPlan(context, panel, name, *clock))
    return refuse(context, *problem);
  context.out << panel.table.text();
  return kExitOk;
}

// Turns the names into their opposite, because the panel's operation deletes the unchecked plans.
// With A, B and C stored, "plan delete B" checks A and C, leaves B unchecked and prints "1 plans
// deleted, 2 left".
int runDelete(CommandContext& context) {
  // runPlan has made sure that there is a first argument to skip. Options are not parsed here, so
  // a word starting with "--" is taken as a plan name.
  const std::vector<std::string> names(context.arguments.begin() + 1, context.arguments.end());
  if (names.empty()) return usageError(context, "plan", "plan delete needs at least one NAME");
  PlanPanel panel;
  // Must come before the marks are set: it fills the list, and a mistyped name stops the command
  // before a plan is deleted.
  if (const auto problem = listPlans(context, panel, names)) return refuse(context, *problem);
  for (auto& entry : panel.list) {
    entry.checked = std::find(names.begin(), names.end(), entry.name) == names.end();
  }
  // Taken before the call because deleted entries leave the list. The difference counts plans, so
  // a name given twice counts once.
  const size_t before = panel.list.size();
  const Outcome outcome = deleteUncheckedPlans(panel, context.folder.planFile());
  if (outcome.refused) return refuse(context, outcome.message);
  context.out << (before - panel.list.size()) << " plans deleted, " << panel.list.size()
              << " left\n";
  return kExitOk;
}

// Shared end of both order forms. The files are written before the text is printed, so an order on
// the output stream is one that was also stored.
int writeAndPrintOrder(CommandContext& context, const PlanOrder& order) {
  if (order.outcome.refused) return refuse(context, order.outcome.message);
  const WriteResult written = writeOrderFiles(context.folder, order.text);
  if (!written) return refuse(context, written.message());
  context.out << terminalText(order.text);
  return kExitOk;
}

// Has two forms: --all orders the named plans together through their checked marks, while the
// plain form opens one plan and may set multiples for its numbers first. Both end in
// writeAndPrintOrder.
int runOrder(CommandContext& context) {
  const auto parsed = parsePlanArguments(context, {"--today"}, {"--all"});
  if (!parsed) return kExitUsage;
  const PlanArguments& arguments = *parsed;
  int clockFailure = kExitUsage;
  const auto clock = planClock(context, arguments, clockFailure);
  if (!clock) return clockFailure;
  if (!createDataFolders(context)) return kExitFailure;
  PlanPanel panel;
  if (arguments.has("--all")) {
    if (arguments.positional.empty()) {
      return usageError(context, "plan", "plan order --all needs at least one NAME");
    }
    if (const auto problem = listPlans(context, panel, arguments.positional)) {
      return refuse(context, *problem);
    }
    // Here the named plans are the checked ones, the reverse of runDelete. Entries not named are
    // cleared, so marks from the stored list do not slip into the order.
    for (auto& entry : panel.list) {
      entry.checked = std::find(arguments.positional.begin(), arguments.positional.end(),
                                entry.name) != arguments.positional.end();
    }
    return writeAndPrintOrder(context, orderCheckedPlans(panel, *clock, context.folder.planFile()));
  }

  if (arguments.positional.empty()) return usageError(context, "plan", "plan order needs a NAME");
  const std::string& name = arguments.positional.front();
  if (const auto problem = openNamedPlan(context, panel, name, *clock))
    return refuse(context, *problem);
  // Position 0 is the plan name. The choices are applied one by one to the panel, and a refused
  // one leaves before an order file is written.
  for (size_t i = 1; i < arguments.positional.size(); ++i) {
    const std::string& choice = arguments.positional[i];
    // Splits at the first '=': "123=5" gives number "123" and multiple "5". "123=" gives an empty
    // multiple, which setNumberMultiple is left to judge.
    const size_t equals = choice.find('=');
    if (equals == std::string::npos) {
      return usageError(context, "plan", "a multiple is given as NUMBER=MULTIPLE, not " + choice);
    }
    const std::string number = choice.substr(0, equals);
    const auto row = std::find_if(panel.numbers.begin(), panel.numbers.end(),
                                  [&number](const PlanNumberRow& r) { return r.number == number; });
    if (row == panel.numbers.end()) {
      return refuse(context, "the plan " + name + " has no number " + number);
    }
    const std::string multiple = choice.substr(equals + 1);
    // The setter takes an index, which is the distance of the found row from the start of the
    // numbers.
    const Outcome set =
        setNumberMultiple(panel, static_cast<size_t>(row - panel.numbers.begin()), multiple);
    if (set.refused) return refuse(context, set.message + " (" + choice + ")");
  }
  // The date text comes from the clock, so --today also changes the date handed to the order.
  return writeAndPrintOrder(context, orderCurrentPlan(panel, shortDateText(clock->today)));
}

// The row as the table shows it, counting from 1; nothing for anything but a
// plain whole number.
std::optional<size_t> rowArgument(const std::string& text) {
  // Nine digits make at most 999999999, which fits even a 32-bit size_t, so the sum below cannot
  // overflow.
  if (text.empty() || text.size() > 9) return std::nullopt;
  size_t row = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // "12" goes 0, 1, 12. Leading zeros are harmless, "007" being 7; "0" gives zero, which runEdit
    // refuses.
    row = row * 10 + static_cast<size_t>(c - '0');
  }
  return row;
}

// The double-click edits of the plan table: the issues or the dates from a
// row on, renumbered as in the window and stored.
int runEdit(CommandContext& context) {
  const auto parsed = parsePlanArguments(context, {"--issue", "--date", "--today"}, {});
  if (!parsed) return kExitUsage;
  const PlanArguments& arguments = *parsed;
  if (arguments.positional.size() != 2) {
    return usageError(context, "plan", "plan edit takes one NAME and one ROW");
  }
  // Equal flags mean both options or neither, so past this test exactly one of them is present.
  const bool issue = arguments.options.count("--issue") != 0;
  if (issue == (arguments.options.count("--date") != 0)) {
    return usageError(context, "plan", "plan edit needs either --issue or --date");
  }
  const auto row = rowArgument(arguments.positional[1]);
  // The row counts from 1 as in the printed table, so zero is an argument error that needs no plan
  // to detect.
  if (!row || *row == 0) {
    return usageError(context, "plan", "ROW is a data row of the plan, counting from 1");
  }
  int clockFailure = kExitUsage;
  const auto clock = planClock(context, arguments, clockFailure);
  if (!clock) return clockFailure;

  PlanPanel panel;
  const std::string& name = arguments.positional.front();
  if (const auto problem = openNamedPlan(context, panel, name, *clock))
    return refuse(context, *problem);
  // The row count is known only once the plan is open, so a row that is too large is a refusal
  // rather than a usage error.
  if (*row > panel.table.rowCount()) {
    return refuse(context, "the plan " + name + " has " + std::to_string(panel.table.rowCount()) +
                               " rows, not " + std::to_string(*row));
  }
  // at() finds its key, because exactly one of the two options was required above.
  const std::string& answer = arguments.options.at(issue ? "--issue" : "--date");
  // An empty answer ends the window's edit silently; here it is said.
  if (answer.empty()) {
    return refuse(context,
                  (issue ? issueAnswerRefusal(answer) : dateAnswerRefusal(answer)).message);
  }
  const Outcome outcome =
      issue ? editPlanIssues(panel, *row - 1, answer, context.folder.planFile())
            : editPlanDates(panel, *row - 1, answer, *clock, context.folder.planFile());
  if (outcome.refused) return refuse(context, outcome.message);
  context.out << panel.table.text();
  return kExitOk;
}

// The subcommand stays in the arguments, which is why the handlers skip position 0 or count it in
// their size checks.
int runPlan(CommandContext& context) {
  if (context.arguments.empty()) return usageError(context, "plan", "plan needs a subcommand");
  const std::string& subcommand = context.arguments.front();
  if (subcommand == "make") return runMake(context);
  if (subcommand == "list") return runList(context);
  if (subcommand == "show") return runShow(context);
  if (subcommand == "delete") return runDelete(context);
  if (subcommand == "edit") return runEdit(context);
  if (subcommand == "order") return runOrder(context);
  return usageError(context, "plan", "unknown plan subcommand " + subcommand);
}

const CommandRegistration planCommand({"plan", std::string(kPlanUsage),
                                       "makes, lists, shows, edits and deletes investment plans "
                                       "and writes their purchase orders",
                                       runPlan, [](const std::vector<std::string>& arguments) {
                                         // "order" writes the report files.
                                         return !arguments.empty() &&
                                                (arguments[0] == "list" || arguments[0] == "show");
                                       }});

}  // namespace
}  // namespace tolvane::cli
