#pragma once

#include <QIcon>
#include <QString>

namespace tolvane {

// The window's icon: three lottery balls.
QIcon windowIcon();

// A tool-bar picture: a rounded tile in the given colour with a symbol drawn
// on it.
QIcon toolIcon(const QString& symbol, unsigned rgb);

}  // namespace tolvane
