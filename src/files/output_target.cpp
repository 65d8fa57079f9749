#include "files/output_target.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "files/folder_lock.h"
#include "files/system_failure.h"
#include "files/utf8_text.h"
#include "platform/file_access.h"
#include "platform/utf8_path.h"

namespace tolvane {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// The path as the file system resolves it (through every link that exists).
fs::path resolved(const fs::path& path) {
  std::error_code error;
  fs::path absolute = fs::absolute(path, error);
  if (error) return path.lexically_normal();
  fs::path canonical = fs::weakly_canonical(absolute, error);
  return error ? absolute.lexically_normal() : canonical;
}

bool isWithin(const fs::path& path, const fs::path& folder) {
  auto part = path.begin();
  for (auto folderPart = folder.begin(); folderPart != folder.end(); ++folderPart, ++part) {
    if (folderPart->empty()) continue;
    if (part == path.end() || *part != *folderPart) return false;
  }
  return true;
}

bool sameFile(const fs::path& a, const fs::path& b) {
  std::error_code error;
  return fs::equivalent(a, b, error) && !error;
}

// Why the program may not write its user's output at `target`; nothing
// when it may.
std::optional<std::string> ownFileReason(const ProgramFolder& folder, const fs::path& target) {
  const fs::path where = resolved(target);
  for (const fs::path& own : {folder.dataFolder(), folder.musicFolder()}) {
    if (isWithin(where, resolved(own)))
      return "这是程序自己的数据文件夹 " + validUtf8(platform::utf8Text(own)) + " 中的位置";
  }
  // A second name (a hard link) of a data file outside the folder is the
  // data file all the same.
  const std::array<fs::path, 9> ownFiles = {
      folder.downloadFile(), folder.versionListFile(), folder.updaterFile(),
      folder.historyFile(),  folder.settingsFile(),    folder.userFile(),
      folder.snapshotFile(), folder.allPatternsFile(), folder.planFile()};
  for (const fs::path& own : ownFiles) {
    if (where == resolved(own) || sameFile(target, own)) return "这是程序自己的文件";
  }
  // The programs themselves sit in the folder: an executable there is never
  // an output's place.
  if (isWithin(where, resolved(folder.root())) &&
      platform::fileStatus(where, platform::Links::Follow).executable)
    return "这是程序文件夹中的程序文件";
  return std::nullopt;
}

}  // namespace

WriteResult writeOutputFile(const ProgramFolder& folder, const fs::path& target,
                            const std::function<WriteResult(const fs::path&)>& write) {
  const std::string shown = validUtf8(platform::utf8Text(target));
  if (platform::utf8Text(target).find(kReplacementCharacter) != std::string::npos) {
    return WriteResult::failure(
        writeFailureText(platform::pathFromUtf8(shown),
                         "文件名中有无法识别的字符（不是 UTF-8 编码），请换一个文件名"));
  }
  if (const auto reason = ownFileReason(folder, target)) {
    return WriteResult::failure(writeFailureText(platform::pathFromUtf8(shown),
                                                 *reason + "，不能写在这里，请另选一个位置"));
  }
  std::optional<Result<WriteLock>> lock;
  if (isWithin(resolved(target), resolved(folder.root()))) {
    lock = WriteLock::acquire(folder);
    if (!*lock) return WriteResult::failure(lock->message());
  }
  return write(target);
}

}  // namespace tolvane
