#pragma once

#include <string>

namespace tolvane {

class UserDialogue;

// Opens a web page in the desktop's browser; a desktop that cannot is told
// to the user. False then.
bool openPageInBrowser(UserDialogue& user, const std::string& page);

}  // namespace tolvane
