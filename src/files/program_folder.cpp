/*
 * Derives each path from one root by appending fixed names, so nothing is stored but the root and
 * a getter works the path out anew on each call. The getters chain: a slip file is built on the
 * slip folder, that on the data folder, that on the root, so a changed folder name moves all that
 * lies below it. They never look whether a path exists. createDataFolders and unreadableDataFiles
 * do go to the disk, and hand failures back as message text for the caller to show.
 */
#include "files/program_folder.h"

#include <cerrno>
#include <utility>

#include "files/system_failure.h"
#include "files/text_file.h"
#include "platform/program_location.h"
#include "platform/utf8_path.h"

namespace tolvane {
namespace fs = std::filesystem;

ProgramFolder::ProgramFolder(fs::path root) : root_(std::move(root)) {
  // Takes root_ and not root: the parameter was moved from in the initialiser and no longer holds
  // the path.
  allowTemporarySweepIn(root_);
}

ProgramFolder ProgramFolder::ofExecutable() {
  const fs::path executable = platform::runningExecutable();
  // Without a known executable the current directory stands in, so the data paths then depend on
  // where the program was started.
  if (executable.empty()) return ProgramFolder(fs::current_path());
  return ProgramFolder(executable.parent_path());
}

fs::path ProgramFolder::dataFolder() const { return root_ / "data"; }
fs::path ProgramFolder::slipFolder() const { return dataFolder() / "3d"; }
fs::path ProgramFolder::cpdataFolder() const { return dataFolder() / "CPdata"; }
fs::path ProgramFolder::musicFolder() const { return root_ / "music"; }

fs::path ProgramFolder::historyFile() const { return cpdataFolder() / "3ddata.h"; }
fs::path ProgramFolder::ballPicture(std::string_view name) const {
  return cpdataFolder() / platform::pathFromUtf8(name);
}
fs::path ProgramFolder::settingsFile() const { return slipFolder() / "sz.ini"; }
fs::path ProgramFolder::userFile() const { return dataFolder() / "SheZhi.ini"; }
fs::path ProgramFolder::snapshotFile() const { return slipFolder() / "data"; }
fs::path ProgramFolder::allPatternsFile() const { return slipFolder() / "all"; }
fs::path ProgramFolder::planFile() const { return slipFolder() / "jh.cptz"; }
fs::path ProgramFolder::reportTextFile() const { return dataFolder() / "tempwb.txt"; }
fs::path ProgramFolder::reportRtfFile() const { return dataFolder() / "tempwb.rtf"; }
fs::path ProgramFolder::downloadFile() const { return root_ / "temp.txt"; }
fs::path ProgramFolder::versionListFile() const { return root_ / "temp.ini"; }
fs::path ProgramFolder::soundFile(std::string_view cue) const {
  return musicFolder() / platform::pathFromUtf8(std::string(cue) + ".wav");
}
fs::path ProgramFolder::newProgramFile(std::string_view executableName) const {
  // The name "abc" gives "abcbak.exe" on Windows and "abcbak" elsewhere, so the new program can
  // lie beside the running one without taking its name.
  return root_ / platform::pathFromUtf8(std::string(executableName) + "bak" +
                                        std::string(kExecutableSuffix));
}
fs::path ProgramFolder::updaterFile() const {
  return root_ / ("Update" + std::string(kExecutableSuffix));
}
fs::path ProgramFolder::slipFile(std::string_view slipName) const {
  return slipFolder() / platform::pathFromUtf8(std::string(slipName) + ".t");
}

std::vector<std::string> ProgramFolder::unreadableDataFiles() const {
  std::vector<std::string> failures;
  for (const fs::path& file :
       {historyFile(), settingsFile(), userFile(), snapshotFile(), planFile()}) {
    // A missing file counts as a successful read, so a fresh installation yields an empty list and
    // just real read failures add a message.
    if (const ReadResult read = readFileBytesChecked(file); !read) {
      failures.push_back(read.message());
    }
  }
  return failures;
}

Outcome ProgramFolder::createDataFolders() const {
  std::error_code made;
  // Makes data on the way to data\3d. The error is kept for the message and does not decide the
  // outcome: the check below asks whether the folder is there now, whoever made it.
  fs::create_directories(slipFolder(), made);
  std::error_code looked;
  if (fs::is_directory(slipFolder(), looked)) return {};
  // Name the folder that failed: data itself, or data\3d below it; a file of
  // that name in the way is told as such, since the system's own words for it
  // ("not a directory") would puzzle a player.
  const fs::path failed = fs::is_directory(dataFolder(), looked) ? slipFolder() : dataFolder();
  // The folder named here has just failed the directory test, so if something exists under its
  // name it is not a folder.
  const bool taken = fs::exists(failed, looked);
  // EIO fills in when the creation reported no error though the folder is still not there; code 0
  // would read as success.
  return Outcome::refusal("无法建立数据文件夹 " + platform::utf8Text(failed) + "：" +
                          (taken ? std::string("这个名字已被一个文件占用")
                                 : systemFailureText(made ? made.value() : EIO)));
}

}  // namespace tolvane
