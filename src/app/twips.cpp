/*
 * Converts between twips and pixels at the scale's dpi, rounding to the nearest whole: at 96 dpi
 * 1440 twips give 96 pixels, 8 give 1.
 */
#include "app/twips.h"

#include <cmath>

namespace tolvane {

namespace {
constexpr double kTwipsPerInch = 1440.0;
}

int TwipScale::toPixels(int twips) const {
  return static_cast<int>(std::lround(twips * dpi_ / kTwipsPerInch));
}

QRect TwipScale::toPixels(int left, int top, int width, int height) const {
  return {toPixels(left), toPixels(top), toPixels(width), toPixels(height)};
}

int TwipScale::toTwips(int pixels) const {
  return static_cast<int>(std::lround(pixels * kTwipsPerInch / dpi_));
}

}  // namespace tolvane
