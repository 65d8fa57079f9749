/*
 * Tries the desktop first and shows a box only on failure, so callers need not report a false
 * result.
 */
#include "app/web/browser_page.h"

#include "app/desktop.h"
#include "app/dialogs.h"
#include "app/feature_services.h"
#include "net/site_settings.h"

namespace tolvane {

bool openPageInBrowser(UserDialogue& user, const std::string& page) {
  if (user.desktop().openUrl(page)) return true;
  user.dialogs().information(browserFailedText(page));
  return false;
}

}  // namespace tolvane
