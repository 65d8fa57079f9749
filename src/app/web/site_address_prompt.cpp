/*
 * Takes a site address from the settings or from a question loop; refusals are shown here, so a
 * caller can simply stop on nullopt.
 */
#include "app/web/site_address_prompt.h"

#include "app/dialogs.h"
#include "net/site_settings.h"

namespace tolvane {

std::optional<std::string> siteAddressOrAsk(Dialogs& dialogs, Settings& settings,
                                            const SettingKey& site) {
  if (siteAddressIsSet(settings, site)) {
    // A present but invalid setting ends here without a question, so it is not overwritten.
    Result<std::string> address = readSiteAddress(settings, site);
    if (address) return std::move(address).value();
    dialogs.information(address.message());
    return std::nullopt;
  }
  const SiteAddressQuestion question = siteAddressQuestion(site);
  for (;;) {
    const std::optional<std::string> answer =
        dialogs.input(question.prompt, question.title, question.defaultAnswer);
    if (!answer) return std::nullopt;
    Result<std::string> address = typedSiteAddress(*answer);
    if (!address) {
      dialogs.information(address.message());
      continue;
    }
    // A failed write leaves the loop: a typed address is returned only once it is stored.
    if (const Outcome stored = storeSiteAddress(settings, site, *address); stored.refused) {
      dialogs.information(stored.message);
      return std::nullopt;
    }
    return std::move(address).value();
  }
}

}  // namespace tolvane
