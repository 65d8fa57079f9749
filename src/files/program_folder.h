#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/outcome.h"
#include "files/setting_keys.h"

namespace tolvane {

// The program folder and every data path below it. All code asks this class
// for a path; no other file spells out where a data file lives.
class ProgramFolder {
 public:
  explicit ProgramFolder(std::filesystem::path root);

  // The folder of the running executable.
  static ProgramFolder ofExecutable();

  const std::filesystem::path& root() const { return root_; }

  std::filesystem::path dataFolder() const;    // data
  std::filesystem::path slipFolder() const;    // data\3d
  std::filesystem::path cpdataFolder() const;  // data\CPdata
  std::filesystem::path musicFolder() const;   // music

  std::filesystem::path historyFile() const;                       // data\CPdata\3ddata.h
  std::filesystem::path ballPicture(std::string_view name) const;  // data\CPdata\<name>
  std::filesystem::path settingsFile() const;                      // data\3d\sz.ini
  std::filesystem::path userFile() const;                          // data\SheZhi.ini
  std::filesystem::path snapshotFile() const;                      // data\3d\data
  std::filesystem::path allPatternsFile() const;                   // data\3d\all
  std::filesystem::path planFile() const;                          // data\3d\jh.cptz
  std::filesystem::path reportTextFile() const;                    // data\tempwb.txt
  std::filesystem::path reportRtfFile() const;                     // data\tempwb.rtf
  std::filesystem::path downloadFile() const;                      // temp.txt
  std::filesystem::path versionListFile() const;                   // temp.ini
  std::filesystem::path soundFile(std::string_view cue) const;     // music\<cue>.wav
  // The unpacked new program of an upgrade: <executable name>bak<suffix>.
  std::filesystem::path newProgramFile(std::string_view executableName) const;
  std::filesystem::path updaterFile() const;  // Update<suffix>

  // data\3d\<name>.t. The name must already have passed isSafeSlipName.
  std::filesystem::path slipFile(std::string_view slipName) const;

  // Creates data and data\3d when missing (data\CPdata comes with the
  // installation). Refused, naming the folder and why, when one cannot be
  // made.
  Outcome createDataFolders() const;

  // The shared data files (history, settings, user name, snapshot, plans)
  // that exist but cannot be read, each with its reason. Such a file must
  // not be taken for empty: nothing may be written over it.
  std::vector<std::string> unreadableDataFiles() const;

 private:
  std::filesystem::path root_;
};

// The platform's suffix of executable files.
#ifdef _WIN32
inline constexpr std::string_view kExecutableSuffix = ".exe";
#else
inline constexpr std::string_view kExecutableSuffix = "";
#endif

// The history file's section (the settings' keys: files/setting_keys.h).
inline constexpr std::string_view kHistorySection = "h";

}  // namespace tolvane
