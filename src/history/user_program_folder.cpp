#include "history/user_program_folder.h"

#include <map>
#include <optional>
#include <vector>

#include "files/folder_lock.h"
#include "files/text_file.h"
#include "history/history_file.h"
#include "platform/lock_handle.h"
#include "platform/user_folders.h"
#include "platform/utf8_path.h"

namespace tolvane {
namespace fs = std::filesystem;

namespace {

bool isUnder(const fs::path& path, const fs::path& folder) {
  const fs::path relative = path.lexically_relative(folder);
  return !relative.empty() && *relative.begin() != "..";
}

WriteResult copyFile(const fs::path& from, const fs::path& to) {
  const std::optional<std::string> bytes = readFileBytes(from);
  if (!bytes) return WriteResult::failure("无法读取安装文件 " + platform::utf8Text(from));
  std::error_code error;
  fs::create_directories(to.parent_path(), error);
  return writeFileBytesAtomically(to, *bytes);
}

// The draws of the installed history that follow the user's, by year and
// in order, when the user's history is an unchanged beginning of it.
using YearTriplets = std::vector<std::pair<std::string, std::string>>;
YearTriplets newerInstalledDraws(const fs::path& installedFile, const fs::path& userFile) {
  const DrawHistory mine = loadHistoryFile(userFile);
  const DrawHistory installed = loadHistoryFile(installedFile);
  // An empty reading may be an unreadable file: nothing is known to extend.
  if (mine.empty() || mine.count() >= installed.count()) return {};
  for (size_t i = 0; i < mine.count(); ++i) {
    if (mine.draws()[i] != installed.draws()[i]) return {};
  }
  YearTriplets years;
  for (size_t i = mine.count(); i < installed.count(); ++i) {
    const DrawRecord& draw = installed.draws()[i];
    const std::string year = draw.issue.substr(0, 4);
    if (years.empty() || years.back().first != year) years.emplace_back(year, "");
    years.back().second += draw.straight;
  }
  return years;
}

bool sameBytes(const fs::path& a, const fs::path& b) {
  return readFileBytes(a) == readFileBytes(b);
}

// One change seeding makes: a file copied, or draws appended to the history.
struct SeedStep {
  fs::path source;
  fs::path target;
  YearTriplets draws;  // for the history: what to append; else empty (a copy)
};

// What seeding would change, found by reading only: a folder that needs
// nothing is never locked or written.
struct SeedPlan {
  std::vector<SeedStep> steps;
  WriteResult readFailure = WriteResult::success();
};

SeedPlan planSeeding(const ProgramFolder& installed, const ProgramFolder& user) {
  SeedPlan plan;
  for (const fs::path& folder : {installed.dataFolder(), installed.musicFolder()}) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) continue;
    for (auto entry = fs::recursive_directory_iterator(folder, error);
         !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
      std::error_code fileError;
      if (!entry->is_regular_file(fileError)) continue;
      const fs::path& source = entry->path();
      // A lock file belongs to the folder it is in, not to its contents.
      if (source.filename() == platform::pathFromUtf8(platform::kLockFileName)) continue;
      const fs::path target = user.root() / source.lexically_relative(installed.root());
      if (!fs::exists(target, fileError)) {
        plan.steps.push_back({source, target, {}});
      } else if (source == installed.historyFile()) {
        if (YearTriplets draws = newerInstalledDraws(source, target); !draws.empty()) {
          plan.steps.push_back({source, target, std::move(draws)});
        }
      } else if ((isUnder(source, installed.musicFolder()) ||
                  isUnder(source, installed.cpdataFolder())) &&
                 !sameBytes(source, target)) {
        plan.steps.push_back({source, target, {}});
      }
    }
    if (error) {
      plan.readFailure = WriteResult::failure("无法读取安装文件夹 " + platform::utf8Text(folder));
      return plan;
    }
  }
  return plan;
}

WriteResult applySeedStep(const SeedStep& step) {
  if (step.draws.empty()) return copyFile(step.source, step.target);
  for (const auto& [year, triplets] : step.draws) {
    if (WriteResult written = appendDraws(step.target, year, triplets); !written) return written;
  }
  return WriteResult::success();
}

}  // namespace

fs::path userProgramFolderPath(std::string_view xdgDataHome, std::string_view home) {
  if (!xdgDataHome.empty() && platform::pathFromUtf8(xdgDataHome).is_absolute()) {
    return platform::pathFromUtf8(xdgDataHome) / kUserFolderName;
  }
  if (!home.empty() && platform::pathFromUtf8(home).is_absolute()) {
    return platform::pathFromUtf8(home) / ".local" / "share" / kUserFolderName;
  }
  return {};
}

fs::path userProgramFolderPath() {
  // Windows keeps each user's program data in the local application data
  // folder (%LOCALAPPDATA%\3DTolvane); other systems follow XDG.
  if (const fs::path local = platform::localApplicationDataFolder(); !local.empty())
    return local / kUserFolderName;
  std::string home = platform::environmentText("HOME");
  if (home.empty()) home = platform::utf8Text(platform::accountHomeFolder());
  return userProgramFolderPath(platform::environmentText("XDG_DATA_HOME"), home);
}

bool isInstalledCopy(const fs::path& executableFolder) {
  std::error_code error;
  return fs::exists(executableFolder / kInstalledCopyMarker, error);
}

bool folderKeepsOwnData(const fs::path& executableFolder) {
  if (isInstalledCopy(executableFolder)) return false;
  return platform::canWriteInFolder(executableFolder);
}

WriteResult seedUserProgramFolder(const ProgramFolder& installed, const ProgramFolder& user) {
  if (const SeedPlan look = planSeeding(installed, user); look.steps.empty()) {
    return look.readFailure;
  }
  // Seeding writes, so it is a writer like any other: under the write lock,
  // and the look is taken again under it, since several starts at once all
  // see the same missing draws and only the first may append them.
  const Result<WriteLock> lock = WriteLock::acquire(user, kWritePatience);
  if (!lock) return WriteResult::failure(lock.message());
  // A window works on the files as it read them; it seeded them itself when
  // it started, and the next start brings anything newer.
  if (WindowLock::heldByWindow(user)) return WriteResult::success();
  if (const Outcome unsure = WindowLock::refusalForWriter(user); unsure.refused)
    return WriteResult::failure(unsure.message);
  const SeedPlan plan = planSeeding(installed, user);
  for (const SeedStep& step : plan.steps) {
    if (WriteResult result = applySeedStep(step); !result) return result;
  }
  return plan.readFailure;
}

ProgramFolderChoice chooseProgramFolder(const fs::path& executableFolder,
                                        const fs::path& userFolder) {
  if (folderKeepsOwnData(executableFolder)) return {ProgramFolder(executableFolder), true, {}};
  ProgramFolderChoice choice{ProgramFolder(userFolder), true, {}};
  std::error_code error;
  if (userFolder.empty() ||
      (fs::create_directories(userFolder, error), !fs::is_directory(userFolder, error))) {
    choice.usable = false;
    choice.problem = "无法建立用户数据文件夹" +
                     (userFolder.empty() ? std::string("（找不到用户的主文件夹）")
                                         : " " + platform::utf8Text(userFolder) +
                                               (error ? "：" + error.message() : std::string()));
    return choice;
  }
  if (const WriteResult seeded =
          seedUserProgramFolder(ProgramFolder(executableFolder), choice.folder);
      !seeded) {
    choice.problem =
        "用户数据文件夹 " + platform::utf8Text(userFolder) + " 未能完整准备：" + seeded.message();
  }
  return choice;
}

ProgramFolderChoice chooseProgramFolder() {
  return chooseProgramFolder(ProgramFolder::ofExecutable().root(), userProgramFolderPath());
}

}  // namespace tolvane
