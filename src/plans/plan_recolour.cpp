/*
 * One pass down the table judges each row past or not against the clock and derives the colours
 * from that. The first row that is not past also hands its multiple to the whole numbers grid. The
 * grey set here is what comingIssueRow later looks for, so its answer is as fresh as the last
 * recolouring.
 */
#include "plans/plan_recolour.h"

#include <cmath>

#include "plans/plan_text.h"

namespace tolvane {
namespace {

std::string withoutDashes(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c != '-') out.push_back(c);
  }
  return out;
}

}  // namespace

bool isPastPlanRow(const PlanRowCells& cells, const PlanClock& clock) {
  // Without dashes 2026-01-05 reads as 20260105, so dates compare as plain numbers.
  const double date = leadingNumber(withoutDashes(cells[kPlanDate]));
  const auto today = static_cast<double>(dateNumber(clock.today));
  if (date < today) return true;
  return date == today && !clock.latestDrawIssue.empty() &&
         cells[kPlanIssue] == clock.latestDrawIssue;
}

PlanRecolouring recolourPlanTable(PlanTable& table, PlanNumbersGrid& numbers,
                                  const PlanClock& clock) {
  PlanRecolouring result;
  bool flag = false;
  size_t lastPast = 0;
  const PlanRowCells& header = PlanTable::header();
  for (size_t index = 0; index < table.rowCount(); ++index) {
    PlanTableRow& row = table.row(index);
    const PlanRowCells& above = index == 0 ? header : table.row(index - 1).cells;
    const size_t i = index + 1;
    Rgb background = kPastRowBackground;
    if (isPastPlanRow(row.cells, clock)) {
      lastPast = i;
    } else {
      if (!result.comingRow) {
        result.comingRow = index;
        // Rounds down, so 2.5 becomes 2, and replaces multiples set row by row.
        const std::string multiple =
            plainNumberText(std::floor(leadingNumber(row.cells[kPlanMultiple])));
        numbers.setAllMultiples(multiple);
      }
      if (row.cells[kPlanMultiple] != above[kPlanMultiple]) flag = !flag;
      background = i % 2 == 1 ? kPlanRowWhite : (flag ? kPlanRowGreen : kPlanRowYellow);
    }
    // Coming rows 1 to 4 of one date with multiples 1, 1, 2, 2 come out white, yellow, white,
    // green. A change of date flips the flag after the background is chosen, so it shows from the
    // next row on.
    for (auto& style : row.styles) style.background = background;
    if (row.cells[kPlanDate] != above[kPlanDate]) flag = !flag;

    const Rgb profitColour =
        leadingNumber(row.cells[kPlanNetProfit]) > 0 ? kPlanTextRed : kPlanTextBlue;
    row.styles[kPlanNetProfit].foreground = profitColour;
    row.styles[kPlanReturnRate].foreground = profitColour;
    row.styles[kPlanCost].foreground = kPlanTextBlue;
    row.styles[kPlanCumulativeCost].foreground = kPlanTextBlue;
    row.styles[kPlanPrize].foreground = kPlanTextRed;
  }
  // Last past row 15 gives top row 5; up to 11 the table stays at its start.
  result.topRow = lastPast > 11 ? lastPast - 10 : 1;
  return result;
}

}  // namespace tolvane
