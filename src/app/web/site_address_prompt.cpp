#include "app/web/site_address_prompt.h"

#include "app/dialogs.h"
#include "net/site_settings.h"

namespace tolvane {

std::optional<std::string> siteAddressOrAsk(Dialogs& dialogs, const ProgramFolder& folder,
                                            std::string_view key) {
  if (siteAddressIsSet(folder, key)) {
    Result<std::string> site = readSiteAddress(folder, key);
    if (site) return std::move(site).value();
    dialogs.information(site.message());
    return std::nullopt;
  }
  const SiteAddressQuestion question = siteAddressQuestion(key);
  for (;;) {
    const std::optional<std::string> answer =
        dialogs.input(question.prompt, question.title, question.defaultAnswer);
    if (!answer) return std::nullopt;
    Result<std::string> address = typedSiteAddress(*answer);
    if (!address) {
      dialogs.information(address.message());
      continue;
    }
    if (const Outcome stored = storeSiteAddress(folder, key, *address); stored.refused) {
      dialogs.information(stored.message);
      return std::nullopt;
    }
    return std::move(address).value();
  }
}

}  // namespace tolvane
