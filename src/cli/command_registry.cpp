/*
 * Keeps the list of commands and carries one command line from its raw words to an exit status.
 * Global options are read first, then the command is looked up, the program folder settled, the
 * locks taken for a command that may write, and the data files and settings read. That order
 * matters: what a writer reads must be read under its lock, or another writer could change it in
 * between. The remaining functions are shared by the commands and report on the error stream of
 * the context they are given.
 */
#include "cli/command_registry.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <sstream>

#include "files/folder_lock.h"
#include "files/utf8_text.h"
#include "history/history_file.h"
#include "history/user_program_folder.h"
#include "platform/utf8_path.h"
#include "program_version.h"

namespace tolvane::cli {
namespace fs = std::filesystem;

// The list is built on first use, so a registration made during static initialisation finds it
// ready whatever order the source files are initialised in.
CommandRegistry& CommandRegistry::instance() {
  static CommandRegistry registry;
  return registry;
}

void CommandRegistry::add(Command command) {
  commands_.push_back(std::move(command));
  // Sorting after each addition keeps the help in name order, independent of the order of
  // registration.
  std::sort(commands_.begin(), commands_.end(),
            [](const Command& a, const Command& b) { return a.name < b.name; });
}

// The pointer leads into the list itself. A later add sorts the list and may put another command
// in that place, so the pointer holds only while nothing is added.
const Command* CommandRegistry::find(std::string_view name) const {
  for (const auto& command : commands_) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

// For commands that read whatever their arguments are; others can pass a function that decides
// from the arguments of the call.
bool alwaysOnlyReads(const std::vector<std::string>&) { return true; }

namespace {

void printUsage(std::ostream& stream) {
  stream << "Usage: 3dtolvane-cli [--folder DIR] COMMAND [ARGUMENTS]\n"
            "  or:  3dtolvane-cli COMMAND --help\n"
            "  or:  3dtolvane-cli --version\n"
            "Runs the operations of the 3DTolvane window without a window.\n"
            "\n"
            "DIR is the program folder. Without --folder it is the folder of this\n"
            "executable, or, for an installed copy (or a folder the user cannot write\n"
            "to), the user's own program folder $XDG_DATA_HOME/3DTolvane\n"
            "(~/.local/share/3DTolvane), which the first run fills with the installed\n"
            "history, pictures and sounds.\n"
            "\n"
            "Exit status: 0 done, 1 refused or failed, 2 bad arguments.\n"
            "\n"
            "Commands:\n";
  for (const auto& command : CommandRegistry::instance().commands()) {
    stream << "  " << command.usage << "\n      " << command.summary << "\n";
  }
}

// After an argument error: the short form and where the full help is.
void printShortUsage(std::ostream& err) {
  err << "usage: 3dtolvane-cli [--folder DIR] COMMAND [ARGUMENTS]\n"
         "3dtolvane-cli --help lists the commands.\n";
}

void printCommandHelp(std::ostream& out, const Command& command) {
  out << "usage: 3dtolvane-cli [--folder DIR] " << command.usage << "\n" << command.summary << "\n";
}

}  // namespace

int usageError(const CommandContext& context, std::string_view commandName,
               std::string_view problem) {
  context.err << "3dtolvane-cli: " << problem << "\n";
  // For a name that is not registered only the problem is printed. The usage status is returned
  // either way, so a command can end with this call.
  if (const Command* command = CommandRegistry::instance().find(commandName)) {
    context.err << "usage: 3dtolvane-cli [--folder DIR] " << command->usage << "\n";
  }
  return kExitUsage;
}

bool historyFileExists(const CommandContext& context) {
  std::error_code error;
  // The overload with an error code does not throw; a path that cannot be examined gives false and
  // is reported as missing.
  if (fs::exists(context.folder.historyFile(), error)) return true;
  context.err << "3dtolvane-cli: the history file "
              << platform::utf8Text(context.folder.historyFile()) << " is missing\n";
  return false;
}

std::optional<DrawHistory> readHistory(const CommandContext& context) {
  HistoryFileRead read = readHistoryFile(context.folder.historyFile());
  if (read.ok()) return std::move(read.history);
  // Unlike the other messages here, this text is printed as it stands, without the program's name
  // in front.
  context.err << read.failure << "\n";
  return std::nullopt;
}

bool createDataFolders(const CommandContext& context) {
  const Outcome made = context.folder.createDataFolders();
  if (!made.refused) return true;
  context.err << "3dtolvane-cli: " << made.message << "\n";
  return false;
}

int runCommandLine(const std::vector<std::string>& arguments, std::ostream& out,
                   std::ostream& err) {
  size_t next = 0;
  std::optional<fs::path> folder;
  // Only options before the command are read here; the first word without "--" ends the loop. In
  // "--folder D backtest --last 5" the "--last" is left for the command. Help and version answer
  // at once, before any folder is looked at, and of several --folder options the last one counts.
  while (next < arguments.size() && arguments[next].rfind("--", 0) == 0) {
    const std::string& option = arguments[next];
    if (option == "--help") {
      printUsage(out);
      return kExitOk;
    }
    if (option == "--version") {
      out << "3dtolvane-cli (3DTolvane) " << kProgramVersion << "\n";
      return kExitOk;
    }
    // A "--folder" with nothing after it fails this test and falls through to the error below.
    if (option == "--folder" && next + 1 < arguments.size()) {
      folder = platform::pathFromUtf8(arguments[next + 1]);
      next += 2;
      continue;
    }
    err << "3dtolvane-cli: unknown or incomplete option " << option << "\n";
    printShortUsage(err);
    return kExitUsage;
  }
  if (next >= arguments.size()) {
    err << "3dtolvane-cli: no command given\n";
    printShortUsage(err);
    return kExitUsage;
  }
  const Command* command = CommandRegistry::instance().find(arguments[next]);
  if (command == nullptr) {
    err << "3dtolvane-cli: unknown command " << arguments[next] << "\n";
    printShortUsage(err);
    return kExitUsage;
  }
  // Looked for anywhere after the command, even where it would be an option's value, as in
  // "backtest --csv --help". Answering before the folder is chosen lets help work without a
  // program folder.
  if (std::find(arguments.begin() + static_cast<std::ptrdiff_t>(next) + 1, arguments.end(),
                "--help") != arguments.end()) {
    printCommandHelp(out, *command);
    return kExitOk;
  }
  std::optional<ProgramFolder> chosen;
  if (folder) {
    chosen.emplace(*folder);
  } else {
    ProgramFolderChoice choice = chooseProgramFolder();
    // A problem does not by itself end the run: with a usable choice it is printed as a warning
    // and the work goes on.
    if (!choice.problem.empty()) err << "3dtolvane-cli: " << choice.problem << "\n";
    if (!choice.usable) return kExitFailure;
    chosen.emplace(std::move(choice.folder));
  }
  ProgramFolder programFolder = std::move(*chosen);
  std::error_code error;
  // A folder named by --folder has not been checked until here, and a path that cannot be examined
  // counts as missing too.
  if (!fs::is_directory(programFolder.root(), error)) {
    err << "3dtolvane-cli: program folder " << platform::utf8Text(programFolder.root())
        << " does not exist\n";
    return kExitFailure;
  }
  // Arguments come from outside: made valid UTF-8 once here, so that no
  // command cuts, prints or stores a broken character.
  std::vector<std::string> commandArguments;
  for (auto argument = arguments.begin() + static_cast<std::ptrdiff_t>(next) + 1;
       argument != arguments.end(); ++argument) {
    commandArguments.push_back(validUtf8(*argument));
  }
  // Stays empty for a reader. Further down this also decides whether the output is held back.
  std::optional<Result<WriteLock>> writeLock;
  // A command without such a function is treated as a writer. The question is put with the cleaned
  // arguments, the same ones the command will run with.
  if (!command->onlyReads || !command->onlyReads(commandArguments)) {
    // The lock first, then the look for a window: a window that starts after
    // the look waits for this lock before it reads anything.
    writeLock = WriteLock::acquire(programFolder, kWritePatience);
    if (!*writeLock) {
      err << "3dtolvane-cli: " << writeLock->message() << "\n";
      return kExitFailure;
    }
    if (const Outcome windowRefusal = WindowLock::refusalForWriter(programFolder);
        windowRefusal.refused) {
      err << "3dtolvane-cli: " << windowRefusal.message << "\n";
      return kExitFailure;
    }
  }
  // A data file that exists but cannot be read would read as empty: a report
  // would be wrong and a write would destroy it.
  if (const auto unreadable = programFolder.unreadableDataFiles(); !unreadable.empty()) {
    for (const auto& failure : unreadable) err << "3dtolvane-cli: " << failure << "\n";
    err << "3dtolvane-cli: 数据文件无法读取，未做任何操作。\n";
    return kExitFailure;
  }
  // Read only now, so that a writer which waited for the lock sees the settings as the writer
  // before it left them.
  Settings settings = Settings::read(programFolder);
  if (!writeLock) {
    CommandContext context{std::move(programFolder), std::move(commandArguments), out, err,
                           std::move(settings)};
    return command->run(context);
  }
  // A writer's output is held until its change is written and the lock let
  // go: a reader that is slow to take the output (a pager) must not keep
  // other writers waiting.
  std::ostringstream heldOut;
  // Two separate buffers lose the order between the streams: all of the output appears first, then
  // all of the errors, and nothing is seen until the command has ended.
  std::ostringstream heldErr;
  CommandContext context{std::move(programFolder), std::move(commandArguments), heldOut, heldErr,
                         std::move(settings)};
  const int status = command->run(context);
  // The context and the held text do not need the lock, so it can go before the first write to the
  // real streams, which may block.
  writeLock.reset();
  out << heldOut.str();
  err << heldErr.str();
  return status;
}

}  // namespace tolvane::cli
