#pragma once

#include <QIcon>
#include <QString>

namespace tolvane {

// The program's icon (window and tray): three lottery balls.
QIcon programIcon();

// A tool-bar picture: a rounded tile in the given colour with a symbol drawn
// on it.
QIcon toolIcon(const QString& symbol, unsigned rgb);

}  // namespace tolvane
