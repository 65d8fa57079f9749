#pragma once

#include <QRect>

namespace tolvane {

// Places and sizes are designed in twips (1/1440 inch); the screen works in
// pixels at its logical dots per inch.
class TwipScale {
 public:
  explicit TwipScale(double logicalDpi = 96.0) : dpi_(logicalDpi > 0 ? logicalDpi : 96.0) {}

  int toPixels(int twips) const;
  // A place designed in twips, each of its four figures converted alike.
  QRect toPixels(int left, int top, int width, int height) const;
  int toTwips(int pixels) const;
  double dpi() const { return dpi_; }

 private:
  double dpi_;
};

}  // namespace tolvane
