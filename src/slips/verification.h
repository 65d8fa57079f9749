#pragma once

#include <vector>

#include "base/outcome.h"
#include "grid/stats_grid.h"
#include "history/draw_history.h"
#include "slips/pattern_membership.h"

namespace tolvane {

inline constexpr Rgb kVerifiedHitColour = 0xFFFF00;
inline constexpr Rgb kVerifiedMissColour = 0xFFFFFF;

struct VerificationOutcome {
  Outcome outcome;
  std::vector<size_t> hitRows;  // indexes of the rows hit, top to bottom
};

// Whether the latest draw (and, for "●前比" items, the draw before it)
// falls into a row's pattern.
bool verificationHit(std::string_view itemName, std::string_view label, const DrawRecord& latest,
                     const DrawRecord* previous, const RandomGroupings& groupings);

// "验证组合": colours column 0 of every row yellow on a hit, white
// otherwise, and reports the hits with the cue "3". Refused when the
// history has no draw.
VerificationOutcome verifyRows(StatsGrid& grid, const DrawHistory& history,
                               const RandomGroupings& groupings);

}  // namespace tolvane
