#pragma once

#include <optional>

namespace tolvane {

// The sizes that drive the main window's layout, all in twips.
struct LayoutInput {
  int windowWidth = 0;
  int windowHeight = 0;
  int historyWidth = 2315;  // 14300 while the distribution blocks are shown
  // The statistics grid's width now; it keeps it when the window leaves no
  // room for it, and the slip list then still goes beside it.
  int presentStatsWidth = 0;
  int itemListWidth = 2025;
  int itemListLeft = 2400;
  int statsLeft = 4470;
  int statsTop = 900;
  int slipListWidth = 5220;
  int slipListHeight = 5550;
  // Height of one entry of the item list; the list keeps to whole entries.
  int itemLineHeight = 0;
};

// Where the layout puts things. A size that would come out negative (a very
// small window) is left unset: that step is skipped and the control keeps its
// previous size.
struct LayoutResult {
  std::optional<int> historyHeight;
  std::optional<int> itemListHeight;
  std::optional<int> statsHeight;
  std::optional<int> statsWidth;
  bool statsBothScrollBars = false;
  int legendColumnWidth = 2000;  // column 7 of the statistics grid
  // The slip list and its viewer give up width (down to kSlipListMinWidth)
  // before the legend becomes too narrow to read.
  int slipListWidth = 5220;
  int slipListLeft = 0;
  int viewerLeft = 0;
  std::optional<int> viewerHeight;
  int progressLeft = 0;
  int progressTop = 0;
  std::optional<int> progressWidth;
  std::optional<int> progressHeight;
};

// The statistics grid without its legend column. A grid of at least this
// width plus kNarrowLegendWidth shows all its columns, the legend taking up
// the slack; a narrower one scrolls sideways with a legend of
// kNarrowLegendWidth, the least in which an omission history still reads.
inline constexpr int kStatsFillWidth = 9000;
inline constexpr int kNarrowLegendWidth = 2000;
// The slip list keeps room for a slip's name (issue and item).
inline constexpr int kSlipListMinWidth = 4200;
inline constexpr int kHistoryHeightAllowance = 2305;
inline constexpr int kWindowSideAllowance = 480;
// A list that ends almost level with the grids is pulled up by this much, so
// that the progress bar below it keeps a visible strip.
inline constexpr int kListNearMiss = 100;
inline constexpr int kListPullUp = 180;

LayoutResult computeLayout(const LayoutInput& input);

}  // namespace tolvane
