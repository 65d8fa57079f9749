#pragma once

namespace tolvane {

// Places and sizes are designed in twips (1/1440 inch); the screen works in
// pixels at its logical dots per inch.
class TwipScale {
 public:
  explicit TwipScale(double logicalDpi = 96.0) : dpi_(logicalDpi > 0 ? logicalDpi : 96.0) {}

  int toPixels(int twips) const;
  int toTwips(int pixels) const;
  double dpi() const { return dpi_; }

 private:
  double dpi_;
};

}  // namespace tolvane
