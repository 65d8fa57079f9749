#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "backtest/backtest_plan.h"
#include "base/outcome.h"
#include "history/draw_history.h"

namespace tolvane {

// The first and one-past-the-last draw index (0-based, oldest first) of the
// draws a backtest replays.
struct DrawSpan {
  size_t first = 0;
  size_t last = 0;
};

// The draws of the plan's range, checked against the history: a range that
// reaches past it is refused, never cut to fit, since the totals would then
// describe issues the player did not ask for. The first draw has no draw
// before it to choose from; a from..to range that starts there replays from
// the second one, and the totals say which issues ran.
Result<DrawSpan> replayedDraws(const DrawHistory& history, const IssueRange& range);

// "2026101至2026120，共20期（最近20期）", or for a from..to range the
// range asked for and that 最近期数 was not used.
std::string replayedIssuesText(const IssueRange& range, const std::string& firstIssue,
                               const std::string& lastIssue, size_t issues);

// The hint beside the range controls while from..to decide the issues.
inline constexpr std::string_view kRangeOverridesLastText =
    "已填起止期号：按期号回测，不用最近期数";

}  // namespace tolvane
