#pragma once

#include <optional>
#include <string>

#include "files/settings.h"

namespace tolvane {

class Dialogs;

// The base address of a web site the program needs (results, chart or product
// site). When the settings hold none, the user is asked once for it with an
// input box; a valid answer is stored in the settings and returned. A
// cancelled box ends quietly (nullopt); an invalid answer is told and asked
// again; a setting that is present but invalid, or a failed write, is told.
std::optional<std::string> siteAddressOrAsk(Dialogs& dialogs, Settings& settings,
                                            const SettingKey& site);

}  // namespace tolvane
