#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "base/outcome.h"
#include "base/sound_cue.h"
#include "files/program_folder.h"
#include "files/settings.h"
#include "net/web_download.h"

namespace tolvane {

// The name of the window program's executable without its suffix: it names
// the upgrade archive and the version-list key.
inline constexpr const char* kWindowExecutableName = "3DTolvane";

inline constexpr const char* kNoNetworkDataText = "对不起，不能接收到网络数据，请稍候再试！";

// "经查，" + version + "是最新版本，无需更新！"
std::string upToDateText(std::string_view version);

// "无法启动升级程序 " + program + "。"
std::string updaterStartFailureText(const std::filesystem::path& program);

// Starts a program file directly (no shell, no command line to parse), with
// no arguments, without waiting for it. Refused with
// updaterStartFailureText when it cannot be started: every program this
// starts is part of an upgrade.
Outcome startProgramFile(const std::filesystem::path& program);

// Starts the program that carries on an upgrade; lent by the callers so
// that tests can record instead of starting anything.
using ProgramLauncher = std::function<Outcome(const std::filesystem::path&)>;

// Starts the updater with `launch`; without a launcher it cannot be started
// and is refused as any failed start is.
Outcome launchUpdater(const ProgramLauncher& launch, const std::filesystem::path& updater);

// The publisher's signature of an unpacked upgrade file, kept beside it for
// the updater: the file's name + ".sig".
std::filesystem::path signatureFileOf(const std::filesystem::path& file);

struct UpgradeOptions {
  std::string executableName = kWindowExecutableName;
  std::string currentVersion;  // four-part version of the running program
  DownloadHooks hooks;
  // Starts the updater; startProgramFile unless a caller lends another.
  ProgramLauncher launch = startProgramFile;
  // The running program is an installed copy, which belongs to the package
  // manager: a newer version is reported, nothing is fetched or replaced.
  bool installedCopy = false;
};

struct UpgradeResult {
  // How the upgrade ended.
  enum class Ending {
    Refused,        // a setting is missing or another update is running
    NoVersionList,  // nothing usable came from the product site
    UpToDate,
    NotVerified,  // no key, or an unpacked file failed its signature check
    LaunchFailed,
    Started,  // the updater runs; the program should now close
  };
  Ending ending = Ending::Refused;
  // Refused for every ending but UpToDate and Started; the message is shown
  // with an information icon (empty when started); the cue is Error, Ok or
  // Notice.
  Outcome outcome;
  std::string newestVersion;
  std::filesystem::path updater;  // the program started
};

// The online upgrade: reads the version list from the product site and, when
// it names another version, fetches the new program (and the updater when it
// is missing), checks the publisher's Ed25519 signature of each unpacked file
// and only then starts the updater. Files that fail the check are deleted.
// The product site and the publisher's key come from the settings (the
// window hands its job a copy).
UpgradeResult runOnlineUpgrade(const ProgramFolder& folder, const Settings& settings,
                               const UpgradeOptions& options);

}  // namespace tolvane
