#include "app/update/online_upgrade_feature.h"

#include "app/desktop.h"
#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/web/site_address_prompt.h"
#include "history/user_program_folder.h"
#include "net/site_settings.h"
#include "program_version.h"

namespace tolvane {

OnlineUpgradeFeature::OnlineUpgradeFeature(MainWindow& window) : QObject(&window), window_(window) {
  window.setCommandHandler(Command::VisitWebSite, [this] { visitWebSite(); });
  window.setCommandHandler(Command::OnlineUpgrade, [this] { startUpgrade(); });
}

void OnlineUpgradeFeature::visitWebSite() {
  const auto site = siteAddressOrAsk(window_.dialogs(), window_.folder(), kProductSiteKey);
  if (!site) return;
  if (!window_.desktop().openUrl(*site + "/"))
    window_.dialogs().information("无法打开浏览器访问 " + *site + "/");
}

void OnlineUpgradeFeature::startUpgrade() {
  TaskRunner& runner = window_.taskRunner();
  if (runner.running()) return;
  if (!siteAddressOrAsk(window_.dialogs(), window_.folder(), kProductSiteKey)) return;
  const ProgramFolder folder = window_.folder();
  runner.start<UpgradeResult>(
      [folder](const TaskControl& control) {
        UpgradeOptions options;
        options.currentVersion = kProgramVersion;
        options.installedCopy = isInstalledCopy(ProgramFolder::ofExecutable().root());
        options.hooks = downloadHooksFor(control);
        // The updater is started from the window thread once the cue has
        // sounded and the user can no longer cancel.
        options.launch = [](const std::filesystem::path&) { return true; };
        return runOnlineUpgrade(folder, options);
      },
      [this](const TaskOutcome<UpgradeResult>& outcome) { finish(outcome); });
}

void OnlineUpgradeFeature::finish(const TaskOutcome<UpgradeResult>& outcome) {
  using Ending = UpgradeResult::Outcome;
  if (outcome.cancelled) {
    // Files fetched so far were either checked and kept for a later run or
    // failed the check and are gone; nothing was started.
    if (!outcome.closing) window_.dialogs().information("在线升级已取消。");
    return;
  }
  if (outcome.failed()) {
    window_.playCue(SoundCue::Error);
    if (!outcome.closing) window_.dialogs().information(outcome.failure);
    return;
  }
  const UpgradeResult& result = *outcome.value;
  if (result.outcome != Ending::Started) {
    window_.playCue(result.cue);
    if (!result.message.empty()) window_.dialogs().information(result.message);
    return;
  }
  window_.playCue(SoundCue::Notice);
  if (!launch || !launch(result.updater)) {
    window_.playCue(SoundCue::Error);
    window_.dialogs().information("无法启动升级程序 " + result.updater.string() + "。");
    return;
  }
  window_.close();
}

}  // namespace tolvane
