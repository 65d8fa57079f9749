#pragma once

#include <QFont>
#include <QString>

namespace tolvane {

// "黑体" (SimHei) where it is installed, otherwise the first CJK sans-serif
// font found, so that the Chinese texts render on any desktop.
QString chineseFontFamily();

// The window's font: the Chinese family at 10.5 pt.
QFont windowFont();

// Bold "黑体" at the given size (statistics-grid marks, the Text3 box).
QFont boldChineseFont(double pointSize);

// A font whose Latin letters and digits all have one width and whose Chinese
// characters are twice as wide, so that the columns of a report stand one
// under the other: "WenQuanYi Zen Hei Mono" or another fixed-width CJK
// family where installed, else the system's fixed-width font.
QFont fixedWidthChineseFont(double pointSize);

}  // namespace tolvane
