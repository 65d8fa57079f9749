#include "cli/command_registry.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>
#include <ostream>

#include "files/folder_lock.h"
#include "files/utf8_text.h"

namespace tolvane::cli {
namespace fs = std::filesystem;

CommandRegistry& CommandRegistry::instance() {
  static CommandRegistry registry;
  return registry;
}

void CommandRegistry::add(Command command) {
  commands_.push_back(std::move(command));
  std::sort(commands_.begin(), commands_.end(),
            [](const Command& a, const Command& b) { return a.name < b.name; });
}

const Command* CommandRegistry::find(std::string_view name) const {
  for (const auto& command : commands_) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

bool alwaysOnlyReads(const std::vector<std::string>&) { return true; }

namespace {

void printUsage(std::ostream& err) {
  err << "usage: 3dtolvane-cli [--folder DIR] COMMAND [ARGUMENTS]\n"
         "DIR is the program folder; it defaults to the folder of this executable.\n"
         "commands:\n";
  for (const auto& command : CommandRegistry::instance().commands()) {
    err << "  " << command.usage << "\n      " << command.summary << "\n";
  }
}

}  // namespace

int usageError(const CommandContext& context, std::string_view commandName,
               std::string_view problem) {
  context.err << "3dtolvane-cli: " << problem << "\n";
  if (const Command* command = CommandRegistry::instance().find(commandName)) {
    context.err << "usage: 3dtolvane-cli [--folder DIR] " << command->usage << "\n";
  }
  return kExitUsage;
}

bool parseInteger(std::string_view text, long long& value) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

bool historyFileExists(const CommandContext& context) {
  std::error_code error;
  if (fs::exists(context.folder.historyFile(), error)) return true;
  context.err << "3dtolvane-cli: the history file " << context.folder.historyFile().string()
              << " is missing\n";
  return false;
}

bool createDataFolders(const CommandContext& context) {
  if (context.folder.createDataFolders()) return true;
  context.err << "3dtolvane-cli: cannot create " << context.folder.slipFolder().string() << "\n";
  return false;
}

int runCommandLine(const std::vector<std::string>& arguments, std::ostream& out,
                   std::ostream& err) {
  size_t next = 0;
  std::optional<fs::path> folder;
  while (next < arguments.size() && arguments[next].rfind("--", 0) == 0) {
    const std::string& option = arguments[next];
    if (option == "--help") {
      printUsage(err);
      return kExitUsage;
    }
    if (option == "--folder" && next + 1 < arguments.size()) {
      folder = arguments[next + 1];
      next += 2;
      continue;
    }
    err << "3dtolvane-cli: unknown or incomplete option " << option << "\n";
    printUsage(err);
    return kExitUsage;
  }
  if (next >= arguments.size()) {
    err << "3dtolvane-cli: no command given\n";
    printUsage(err);
    return kExitUsage;
  }
  const Command* command = CommandRegistry::instance().find(arguments[next]);
  if (command == nullptr) {
    err << "3dtolvane-cli: unknown command " << arguments[next] << "\n";
    printUsage(err);
    return kExitUsage;
  }
  ProgramFolder programFolder = folder ? ProgramFolder(*folder) : ProgramFolder::ofExecutable();
  std::error_code error;
  if (!fs::is_directory(programFolder.root(), error)) {
    err << "3dtolvane-cli: program folder " << programFolder.root().string() << " does not exist\n";
    return kExitFailure;
  }
  // Arguments come from outside: made valid UTF-8 once here, so that no
  // command cuts, prints or stores a broken character.
  std::vector<std::string> commandArguments;
  for (auto argument = arguments.begin() + static_cast<std::ptrdiff_t>(next) + 1;
       argument != arguments.end(); ++argument) {
    commandArguments.push_back(validUtf8(*argument));
  }
  std::optional<WriteLock> writeLock;
  if (!command->onlyReads || !command->onlyReads(commandArguments)) {
    // The lock first, then the look for a window: a window that starts after
    // the look waits for this lock before it reads anything.
    writeLock = WriteLock::acquire(programFolder);
    if (!writeLock) {
      err << "3dtolvane-cli: " << kWriteBusyText << "\n";
      return kExitFailure;
    }
    if (WindowLock::heldByWindow(programFolder)) {
      err << "3dtolvane-cli: " << kWindowHoldsFolderText << "\n";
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
  CommandContext context{std::move(programFolder), std::move(commandArguments), out, err};
  return command->run(context);
}

}  // namespace tolvane::cli
