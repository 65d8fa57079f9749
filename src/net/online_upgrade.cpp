#include "net/online_upgrade.h"

#include <optional>
#include <utility>
#include <vector>

#include "files/folder_lock.h"
#include "files/ini_store.h"
#include "files/text_file.h"
#include "net/decompression.h"
#include "net/signature_check.h"
#include "net/site_settings.h"
#include "platform/processes.h"
#include "platform/utf8_path.h"

namespace tolvane {
namespace fs = std::filesystem;
namespace {

using Ending = UpgradeResult::Ending;

UpgradeResult finish(Ending ending, std::string message, SoundCue cue) {
  UpgradeResult result;
  result.ending = ending;
  result.outcome.refused = ending != Ending::UpToDate && ending != Ending::Started;
  result.outcome.message = std::move(message);
  result.outcome.cue = cue;
  return result;
}

void removeFile(const fs::path& path) {
  std::error_code error;
  fs::remove(path, error);
}

// One file of the upgrade: an archive on the product site holding it, and
// the signature of the unpacked file beside the archive (address + ".sig").
struct UpgradeFile {
  std::string address;
  fs::path target;
  std::optional<std::string> signature;
};

void fetchUpgradeFile(const ProgramFolder& folder, UpgradeFile& file, const DownloadHooks& hooks) {
  removeFile(file.target);  // a left-over from an earlier attempt is never used
  if (downloadWebFile(folder, file.address, hooks))
    DecompFile(file.target, folder.downloadFile(), [](int) { return 0; });
  deleteDownloadFile(folder);
  if (downloadWebFile(folder, file.address + ".sig", hooks)) {
    if (const auto bytes = readFileBytes(folder.downloadFile()))
      file.signature = signatureFromFile(*bytes);
  }
  deleteDownloadFile(folder);
}

bool isGenuine(const UpgradeFile& file, const std::string& publisherKey) {
  if (!file.signature) return false;
  const auto content = readFileBytes(file.target);
  return content && verifyEd25519(publisherKey, *content, *file.signature);
}

void makeExecutable(const fs::path& path) {
  std::error_code error;
  fs::permissions(path, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                  fs::perm_options::add, error);
}

}  // namespace

std::string upToDateText(std::string_view version) {
  return "经查，" + std::string(version) + "是最新版本，无需更新！";
}

fs::path signatureFileOf(const fs::path& file) {
  fs::path signature = file;
  signature += ".sig";
  return signature;
}

std::string updaterStartFailureText(const fs::path& program) {
  return "无法启动升级程序 " + platform::utf8Text(program) + "。";
}

Outcome startProgramFile(const fs::path& program) {
  if (!platform::startProgram(program)) return Outcome::refusal(updaterStartFailureText(program));
  return {};
}

Outcome launchUpdater(const ProgramLauncher& launch, const fs::path& updater) {
  if (!launch) return Outcome::refusal(updaterStartFailureText(updater));
  return launch(updater);
}

UpgradeResult runOnlineUpgrade(const ProgramFolder& folder, const Settings& settings,
                               const UpgradeOptions& options) {
  const Result<std::string> site = readSiteAddress(settings, settings::kProductSite);
  if (!site) return finish(Ending::Refused, site.message(), SoundCue::Error);
  const auto lock = FolderLock::tryLock(folder);
  if (!lock) return finish(Ending::Refused, lock.message(), SoundCue::Error);
  // Every library of the upgrade is there before anything is fetched: a
  // missing one would otherwise pass for a missing version list or a bad
  // signature.
  for (Outcome unavailable :
       {downloaderUnavailable(), decompressionUnavailable(), signatureCheckUnavailable()})
    if (unavailable.refused)
      return finish(Ending::Refused, std::move(unavailable.message), unavailable.cue);

  // The version list. A left-over list from an interrupted run must not
  // stand in for one that failed to arrive.
  removeFile(folder.versionListFile());
  if (downloadWebFile(folder, *site + "/soft/gx.rar", options.hooks))
    DecompFile(folder.versionListFile(), folder.downloadFile(), [](int) { return 0; });
  const std::string newest = readIniValue("更新", options.executableName, folder.versionListFile());
  deleteDownloadFile(folder);
  removeFile(folder.versionListFile());
  if (newest.empty()) return finish(Ending::NoVersionList, kNoNetworkDataText, SoundCue::Error);
  if (newest == options.currentVersion) {
    UpgradeResult result = finish(Ending::UpToDate, upToDateText(newest), SoundCue::Ok);
    result.newestVersion = newest;
    return result;
  }
  if (options.installedCopy) {
    UpgradeResult result = finish(Ending::Refused,
                                  "发现新版本" + newest +
                                      "。本软件由系统的软件包安装，请用软件包管理器升级（例如 "
                                      "sudo apt upgrade）。",
                                  SoundCue::Error);
    result.newestVersion = newest;
    return result;
  }

  // Nothing is fetched that could not be checked.
  const std::string keyText = settings.stored(settings::kPublisherKey);
  const std::optional<std::string> publisherKey = publisherKeyFromText(keyText);
  if (!publisherKey) {
    const std::string why = keyText.empty() ? "未设置发布者公钥" : "发布者公钥无效";
    UpgradeResult result =
        finish(Ending::NotVerified,
               "发现新版本" + newest + "，但" + why +
                   "（data\\3d\\sz.ini 的 [s] 节 "
                   "gxkey，32字节Ed25519公钥的base64），无法验证升级文件，未安装。",
               SoundCue::Error);
    result.newestVersion = newest;
    return result;
  }

  std::vector<UpgradeFile> files{{*site + "/soft/" + options.executableName + ".rar",
                                  folder.newProgramFile(options.executableName), std::nullopt}};
  std::error_code error;
  // An updater already in the program folder is part of the installation.
  if (!fs::exists(folder.updaterFile(), error))
    files.push_back({*site + "/soft/Update.rar", folder.updaterFile(), std::nullopt});
  for (UpgradeFile& file : files) fetchUpgradeFile(folder, file, options.hooks);
  deleteDownloadFile(folder);

  bool allGenuine = true;
  for (const UpgradeFile& file : files) {
    removeFile(signatureFileOf(file.target));
    if (isGenuine(file, *publisherKey)) {
      makeExecutable(file.target);
      // The updater checks the new program once more before it swaps it in,
      // so that nothing put there after this check is ever run.
      if (!writeFileBytesAtomically(signatureFileOf(file.target), *file.signature)) {
        removeFile(file.target);
        allGenuine = false;
      }
    } else {
      removeFile(file.target);
      allGenuine = false;
    }
  }
  if (!allGenuine) {
    UpgradeResult result =
        finish(Ending::NotVerified,
               "升级文件下载不完整或未通过发布者的数字签名验证，已删除，未安装。", SoundCue::Error);
    result.newestVersion = newest;
    return result;
  }
  UpgradeResult result;
  result.newestVersion = newest;

  result.updater = folder.updaterFile();
  Outcome launched = launchUpdater(options.launch, result.updater);
  if (launched.refused) {
    result.ending = Ending::LaunchFailed;
    result.outcome = std::move(launched);
    return result;
  }
  result.ending = Ending::Started;
  result.outcome = Outcome::done(SoundCue::Notice);
  return result;
}

}  // namespace tolvane
