#include "app/window_layout.h"

#include <algorithm>

namespace tolvane {

namespace {

std::optional<int> nonNegative(int value) {
  if (value < 0) return std::nullopt;
  return value;
}

}  // namespace

LayoutResult computeLayout(const LayoutInput& input) {
  LayoutResult result;
  result.historyHeight = nonNegative(input.windowHeight - kHistoryHeightAllowance);
  if (result.historyHeight) {
    int listHeight = *result.historyHeight;
    if (input.itemLineHeight > 0) listHeight -= listHeight % input.itemLineHeight;
    if (*result.historyHeight - listHeight < kListNearMiss) listHeight -= kListPullUp;
    result.itemListHeight = nonNegative(listHeight);
  }
  result.statsHeight = result.itemListHeight;

  int statsWidth = input.windowWidth - input.historyWidth - input.itemListWidth -
                   input.slipListWidth - kWindowSideAllowance;
  // On a laptop's screen the slip list gives the legend its room first.
  constexpr int kWholeGridWidth = kStatsFillWidth + kNarrowLegendWidth;
  result.slipListWidth = input.slipListWidth;
  if (statsWidth < kWholeGridWidth && input.slipListWidth > kSlipListMinWidth) {
    const int given =
        std::min(kWholeGridWidth - statsWidth, input.slipListWidth - kSlipListMinWidth);
    result.slipListWidth -= given;
    statsWidth += given;
  }
  result.statsWidth = nonNegative(statsWidth);
  // A skipped width leaves the grid as it was; judge the legend by what the
  // formula gave, which is what a narrow window really offers.
  if (statsWidth < kWholeGridWidth) {
    result.statsBothScrollBars = true;
    result.legendColumnWidth = kNarrowLegendWidth;
  } else {
    result.legendColumnWidth = statsWidth - kStatsFillWidth;
  }

  const int placedStatsWidth = result.statsWidth.value_or(input.presentStatsWidth);
  result.slipListLeft = input.statsLeft + placedStatsWidth + 30;
  result.viewerLeft = result.slipListLeft;
  if (result.historyHeight) {
    result.viewerHeight = nonNegative(*result.historyHeight - input.slipListHeight - 30);
  }

  result.progressLeft = input.itemListLeft - 15;
  result.progressTop = input.statsTop + result.statsHeight.value_or(0) + 15;
  result.progressWidth = nonNegative(placedStatsWidth + input.itemListWidth + 90);
  // The strip under the item list and the statistics grid, down to the
  // bottom of the history grid.
  if (result.historyHeight && result.statsHeight) {
    result.progressHeight = nonNegative(*result.historyHeight - *result.statsHeight);
  }
  return result;
}

}  // namespace tolvane
