/*
 * Picks font families by what is installed and builds the program's fonts from them. Each of the
 * two lookups tries a list of preferred names, then asks the font database for a substitute. The
 * result is kept for the rest of the run, and only size and style vary per call.
 */
#include "view/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace tolvane {

QString chineseFontFamily() {
  // Runs once, at the first call, so fonts installed later go unnoticed. The QGuiApplication must
  // exist by then, as QFontDatabase depends on it.
  static const QString family = [] {
    const QStringList installed = QFontDatabase::families();
    const QStringList wanted = {
        QStringLiteral("黑体"),
        QStringLiteral("SimHei"),
        QStringLiteral("Microsoft YaHei"),
        QStringLiteral("Noto Sans CJK SC"),
        QStringLiteral("Source Han Sans SC"),
        QStringLiteral("WenQuanYi Zen Hei"),
        QStringLiteral("WenQuanYi Micro Hei"),
        QStringLiteral("Droid Sans Fallback"),
    };
    // The order here is the preference: with SimHei and Noto Sans CJK SC both installed, SimHei
    // wins.
    for (const QString& name : wanted) {
      if (installed.contains(name, Qt::CaseInsensitive)) return name;
    }
    // Any family that can write Simplified Chinese will do.
    const QStringList chinese = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    if (!chinese.isEmpty()) return chinese.first();
    return QStringLiteral("黑体");
  }();
  return family;
}

QFont windowFont() {
  QFont font(chineseFontFamily());
  font.setPointSizeF(10.5);
  return font;
}

QFont boldChineseFont(double pointSize) {
  QFont font(chineseFontFamily());
  font.setPointSizeF(pointSize);
  font.setBold(true);
  return font;
}

QFont fixedWidthChineseFont(double pointSize) {
  static const QString family = [] {
    const QStringList installed = QFontDatabase::families();
    const QStringList wanted = {
        QStringLiteral("WenQuanYi Zen Hei Mono"),
        QStringLiteral("Noto Sans Mono CJK SC"),
        QStringLiteral("Source Han Mono SC"),
        QStringLiteral("新宋体"),
        QStringLiteral("NSimSun"),
        QStringLiteral("WenQuanYi Micro Hei Mono"),
    };
    for (const QString& name : wanted) {
      if (installed.contains(name, Qt::CaseInsensitive)) return name;
    }
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
  }();
  QFont font(family);
  font.setPointSizeF(pointSize);
  // The hint and the pitch guide Qt's matching if the family itself cannot be used.
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  return font;
}

}  // namespace tolvane
