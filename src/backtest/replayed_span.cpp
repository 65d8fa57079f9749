/*
 * Turns the requested issue range into a half-open span of draw indices, or into a refusal the
 * player can read, and words the span for display. An empty from means the latest N draws,
 * otherwise the two issue numbers decide. Index 0 is left out of each span.
 */
#include "backtest/replayed_span.h"

#include "files/number_text.h"

namespace tolvane {

Result<DrawSpan> replayedDraws(const DrawHistory& history, const IssueRange& range) {
  const size_t count = history.count();
  if (count < 2) return Result<DrawSpan>::refused("开奖数据太少，无法回测！");
  const auto& draws = history.draws();
  const size_t replayable = count - 1;
  if (range.from.empty()) {
    if (range.last < 1) return Result<DrawSpan>::refused("回测期数至少为1期！");
    if (static_cast<size_t>(range.last) > replayable)
      return Result<DrawSpan>::refused(
          "回测最近" + wholeNumberText(range.last) + "期超出了历史数据：只有" +
          wholeNumberText(static_cast<std::int64_t>(replayable)) + "期可以回测（" + draws[1].issue +
          "至" + history.latest().issue + "期，第一期之前没有数据）！");
    // With 100 draws and the last 20 asked for, the span is 80 to 100, end excluded.
    return DrawSpan{count - static_cast<size_t>(range.last), count};
  }
  // Issues are compared as text, which matches their numeric order only while they have the same
  // length.
  if (range.from < draws.front().issue || range.to > history.latest().issue)
    return Result<DrawSpan>::refused("期号范围" + range.from + "至" + range.to +
                                     "超出了历史数据（" + draws.front().issue + "至" +
                                     history.latest().issue + "期）！");
  // first equal to count means that nothing was found, as no valid index reaches it.
  DrawSpan span{count, count};
  for (size_t i = 1; i < count; ++i) {
    if (draws[i].issue >= range.from && draws[i].issue <= range.to) {
      if (span.first == count) span.first = i;
      span.last = i + 1;
    }
  }
  if (span.first == count)
    return Result<DrawSpan>::refused("指定的期号范围内没有可以回测的开奖数据！");
  return span;
}

std::string replayedIssuesText(const IssueRange& range, const std::string& firstIssue,
                               const std::string& lastIssue, size_t issues) {
  std::string text = firstIssue + "至" + lastIssue + "，共" +
                     wholeNumberText(static_cast<std::int64_t>(issues)) + "期";
  if (range.from.empty()) return text + "（最近" + wholeNumberText(range.last) + "期）";
  return text + "（按起止期号" + range.from + "至" + range.to + "，不用最近期数）";
}

}  // namespace tolvane
