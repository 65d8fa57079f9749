#include "app/update/online_upgrade_feature.h"

#include "app/desktop.h"
#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/web/site_address_prompt.h"
#include "net/site_settings.h"
#include "program_version.h"

namespace tolvane {

OnlineUpgradeFeature::OnlineUpgradeFeature(MainWindow& window)
    : QObject(&window), window_(window), job_(window) {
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
  if (job_.running()) return;
  if (!siteAddressOrAsk(window_.dialogs(), window_.folder(), kProductSiteKey)) return;
  result_ = {};
  const ProgramFolder folder = window_.folder();
  job_.start(
      [this, folder](const DownloadHooks& hooks) {
        UpgradeOptions options;
        options.currentVersion = kProgramVersion;
        options.hooks = hooks;
        // The updater is started from the window thread once the cue has
        // sounded and the user can no longer cancel.
        options.launch = [](const std::filesystem::path&) { return true; };
        result_ = runOnlineUpgrade(folder, options);
      },
      [this] { finish(); });
}

void OnlineUpgradeFeature::finish() {
  using Outcome = UpgradeResult::Outcome;
  if (job_.cancelled()) {
    // Files fetched so far were either checked and kept for a later run or
    // failed the check and are gone; nothing was started.
    if (!job_.closing()) window_.dialogs().information("在线升级已取消。");
    return;
  }
  if (result_.outcome != Outcome::Started) {
    if (!result_.cue.empty()) window_.playCue(result_.cue);
    if (!result_.message.empty()) window_.dialogs().information(result_.message);
    return;
  }
  window_.playCue("1");
  if (!launch || !launch(result_.updater)) {
    window_.playCue("error");
    window_.dialogs().information("无法启动升级程序 " + result_.updater.string() + "。");
    return;
  }
  window_.close();
}

}  // namespace tolvane
