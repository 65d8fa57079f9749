#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/program_folder.h"
#include "files/settings.h"
#include "history/draw_history.h"

namespace tolvane::cli {

// Exit statuses of the command-line tool.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // a refusal or a failed operation
inline constexpr int kExitUsage = 2;    // bad arguments

struct CommandContext {
  ProgramFolder folder;
  std::vector<std::string> arguments;  // after the command name
  std::ostream& out;
  std::ostream& err;
  // Read once before the command runs, under the folder's locks.
  Settings settings;
};

struct Command {
  std::string name;
  std::string usage;    // e.g. "stats [--t T]"
  std::string summary;  // one line for the help text
  std::function<int(CommandContext&)> run;
  // Whether the command, with these arguments (after its name), only reads
  // the program folder. Empty: it changes it. A changing command runs under
  // the folder's write lock and is refused while a window holds the folder.
  std::function<bool(const std::vector<std::string>&)> onlyReads = {};
};

// onlyReads for a command that never changes the folder.
bool alwaysOnlyReads(const std::vector<std::string>&);

// Commands register themselves from their own source files with a
// CommandRegistration at namespace scope, so adding a command touches no
// shared file.
class CommandRegistry {
 public:
  static CommandRegistry& instance();
  void add(Command command);
  const Command* find(std::string_view name) const;
  const std::vector<Command>& commands() const { return commands_; }

 private:
  std::vector<Command> commands_;
};

struct CommandRegistration {
  explicit CommandRegistration(Command command) {
    CommandRegistry::instance().add(std::move(command));
  }
};

// The whole tool: parses "[--folder DIR] COMMAND ARGS...", runs the command
// and returns the exit status. argv[0] is not included.
int runCommandLine(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

// Usage text of one command, for its own argument errors.
int usageError(const CommandContext& context, std::string_view commandName,
               std::string_view problem);

// Checks that the history file is there; says so on the error stream when
// it is not.
bool historyFileExists(const CommandContext& context);

// The draw history of the program folder; a file that cannot be read or
// is damaged is said on the error stream and gives nothing.
std::optional<DrawHistory> readHistory(const CommandContext& context);

// Creates the data folders of the program folder; says so on the error
// stream when it cannot.
bool createDataFolders(const CommandContext& context);

}  // namespace tolvane::cli
