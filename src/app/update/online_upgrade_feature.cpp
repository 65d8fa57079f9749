/*
 * Opens the product site in the browser and runs the online upgrade. The upgrade has two halves:
 * the task runner does the fetching with copies of the folder and settings, then finish, given the
 * job's outcome, sounds the cue, launches the updater and closes the window. Both commands first
 * need a site address and end quietly without one.
 */
#include "app/update/online_upgrade_feature.h"

#include <QWidget>

#include "app/dialogs.h"
#include "app/feature_services.h"
#include "app/web/browser_page.h"
#include "app/web/site_address_prompt.h"
#include "history/user_program_folder.h"
#include "net/site_settings.h"
#include "program_version.h"

namespace tolvane {

OnlineUpgradeFeature::OnlineUpgradeFeature(QWidget& window, CommandHandlers& commands,
                                           UserDialogue& user, TaskRunner& runner,
                                           const ProgramFolder& folder, Settings& settings)
    : QObject(&window),
      window_(window),
      user_(user),
      runner_(runner),
      folder_(folder),
      settings_(settings) {
  commands.setCommandHandler(Command::VisitWebSite, [this] { visitWebSite(); });
  commands.setCommandHandler(Command::OnlineUpgrade, [this] { startUpgrade(); });
}

void OnlineUpgradeFeature::visitWebSite() {
  const auto site = siteAddressOrAsk(user_.dialogs(), settings_, settings::kProductSite);
  if (!site) return;
  openPageInBrowser(user_, *site + "/");
}

void OnlineUpgradeFeature::startUpgrade() {
  TaskRunner& runner = runner_;
  if (runner.running()) return;
  // Asked before the job starts, since the work itself has no dialogs to ask with.
  if (!siteAddressOrAsk(user_.dialogs(), settings_, settings::kProductSite)) return;
  const ProgramFolder folder = folder_;
  runner.start<UpgradeResult>(
      this,
      [folder, settings = settings_](const TaskControl& control) {
        UpgradeOptions options;
        options.currentVersion = kProgramVersion;
        options.installedCopy = isInstalledCopy(ProgramFolder::ofExecutable().root());
        options.hooks.control = control;
        // The updater is started from the window thread once the cue has
        // sounded and the user can no longer cancel.
        options.launch = [](const std::filesystem::path&) { return Outcome{}; };
        // Because the launch hook above starts nothing, an ending of Started from here means only
        // that the updater is ready to be launched.
        return runOnlineUpgrade(folder, settings, options);
      },
      [this](const TaskOutcome<UpgradeResult>& outcome) { finish(outcome); });
}

void OnlineUpgradeFeature::finish(const TaskOutcome<UpgradeResult>& outcome) {
  using Ending = UpgradeResult::Ending;
  if (outcome.cancelled) {
    // Files fetched so far were either checked and kept for a later run or
    // failed the check and are gone; nothing was started.
    if (!outcome.closing) user_.dialogs().information("在线升级已取消。");
    return;
  }
  if (outcome.failed()) {
    // The cue sounds even while the window is closing; only the message box is held back then.
    user_.playCue(SoundCue::Error);
    if (!outcome.closing) user_.dialogs().information(outcome.failure);
    return;
  }
  const UpgradeResult& result = *outcome.value;
  // Every ending but Started stops here with its own cue, and with a message if it has one; the
  // window stays open.
  if (result.ending != Ending::Started) {
    user_.playCue(result.outcome.cue);
    if (!result.outcome.message.empty()) user_.dialogs().information(result.outcome.message);
    return;
  }
  user_.playCue(SoundCue::Notice);
  // The real launch. If it is refused the user is told why and the program carries on; the window
  // closes only after a launch that was not refused.
  const Outcome started = launchUpdater(launch, result.updater);
  if (started.refused) {
    user_.playCue(started.cue);
    user_.dialogs().information(started.message);
    return;
  }
  window_.close();
}

}  // namespace tolvane
