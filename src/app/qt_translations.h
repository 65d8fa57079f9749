#pragma once

class QCoreApplication;

namespace tolvane {

// Loads Qt's own Simplified Chinese texts (qt6-translations-l10n), so that
// standard buttons and Qt's dialogs read 确定, 取消, 是, 否 in this Chinese
// program whatever the desktop's language. False when they are not
// installed; Qt's English texts then remain.
bool installChineseQtTranslations(QCoreApplication& application);

}  // namespace tolvane
