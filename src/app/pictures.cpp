/*
 * Paints the program's icons at run time instead of loading image files. Each picture starts as a
 * transparent pixmap, gets its shapes with antialiasing, then white bold text on top. The program
 * icon scales its geometry from the requested size, while tool icons are drawn at one fixed size.
 */
#include "app/pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>

#include "view/fonts.h"

namespace tolvane {

namespace {

// The highlight sits up and left of the centre. The opposite rim is about 1.47 radii from it,
// beyond the gradient's 1.3, so it keeps the darkest colour.
void drawBall(QPainter& painter, QPointF centre, double radius, QColor colour) {
  QRadialGradient shine(centre - QPointF(radius / 3, radius / 3), radius * 1.3);
  shine.setColorAt(0, colour.lighter(170));
  shine.setColorAt(0.6, colour);
  shine.setColorAt(1, colour.darker(160));
  painter.setPen(Qt::NoPen);
  painter.setBrush(shine);
  painter.drawEllipse(centre, radius, radius);
}

QPixmap iconPixmap(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const double r = size * 0.24;
  drawBall(painter, QPointF(size * 0.28, size * 0.66), r, QColor(0xD0, 0x20, 0x20));
  drawBall(painter, QPointF(size * 0.72, size * 0.66), r, QColor(0x20, 0x50, 0xC8));
  // Drawn last because it overlaps both lower balls and must lie over them.
  drawBall(painter, QPointF(size * 0.50, size * 0.30), r, QColor(0xE8, 0xA0, 0x10));
  // drawBall leaves the painter without a pen, and text needs one.
  painter.setPen(Qt::white);
  QFont font(chineseFontFamily());
  font.setBold(true);
  font.setPixelSize(static_cast<int>(r * 1.1));
  painter.setFont(font);
  // This square is centred on the top ball: 0.26 + 0.24 = 0.50 across, 0.06 + 0.24 = 0.30 down.
  painter.drawText(QRectF(size * 0.26, size * 0.06, size * 0.48, size * 0.48), Qt::AlignCenter,
                   QStringLiteral("3D"));
  return pixmap;
}

}  // namespace

QIcon programIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64}) icon.addPixmap(iconPixmap(size));
  return icon;
}

QIcon toolIcon(const QString& symbol, unsigned rgb) {
  constexpr int kSize = 32;
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor colour = QColor::fromRgb(rgb);
  QLinearGradient fill(0, 0, 0, kSize);
  fill.setColorAt(0, colour.lighter(140));
  fill.setColorAt(1, colour.darker(120));
  QPainterPath tile;
  tile.addRoundedRect(QRectF(2, 2, kSize - 4, kSize - 4), 7, 7);
  painter.fillPath(tile, fill);
  painter.setPen(QPen(colour.darker(170), 1));
  painter.drawPath(tile);
  painter.setPen(Qt::white);
  QFont font(chineseFontFamily());
  font.setBold(true);
  // Two characters at 12 pixels take about 24, inside the 28-pixel tile.
  font.setPixelSize(symbol.size() > 1 ? 12 : 18);
  painter.setFont(font);
  painter.drawText(QRectF(0, 0, kSize, kSize), Qt::AlignCenter, symbol);
  return QIcon(pixmap);
}

}  // namespace tolvane
