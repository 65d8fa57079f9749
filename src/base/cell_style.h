#pragma once

#include <cstdint>
#include <optional>

namespace tolvane {

// A colour as 0xRRGGBB.
using Rgb = std::uint32_t;

// How one cell is drawn. An unset colour means the grid's own default.
struct CellStyle {
  std::optional<Rgb> background;
  std::optional<Rgb> foreground;
  bool bold = false;  // bold cells use the "黑体" 10 pt font

  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

}  // namespace tolvane
