/*
 * Merges the draw lists of several sources into one run of new draws and words the outcome for the
 * user. crossCheckDraws moves through all lists in step, taking the smallest waiting issue each
 * round, and stops at a conflict or a gap. crossCheckReport then turns its counts and stop text
 * into lines. Both need the same answers in the same order, because onlyFrom is indexed by a
 * source's position.
 */
#include "history/results_cross_check.h"

#include <algorithm>
#include <limits>

namespace tolvane {
namespace {

std::string issueText(uint32_t issue) { return std::to_string(issue); }

// Where the history ends after the update: the last draw kept, or the
// history's latest.
std::string stoppedAt(uint32_t previous) {
  // Sequence 000 stands for an empty history, so with nothing kept there is no issue to name as
  // the stopping point.
  if (previous % 1000 == 0) return "，没有新增开奖数据。";
  return "，更新停在" + issueText(previous) + "期。";
}

std::string countText(size_t count) { return std::to_string(count) + " 期"; }

}  // namespace

bool followsInHistory(uint32_t previous, uint32_t issue) {
  // From 2025351 both 2025352 and 2026001 are accepted, as a year's last sequence is not known
  // here; 2025353 is a gap.
  return issue == previous + 1 || issue == (previous / 1000 + 1) * 1000 + 1;
}

CrossCheckedDraws crossCheckDraws(uint32_t after, const std::vector<SourceAnswer>& answers) {
  CrossCheckedDraws checked;
  checked.onlyFrom.assign(answers.size(), 0);
  // One position per source into its draws, which are in issue order.
  std::vector<size_t> next(answers.size(), 0);
  // Skips what the history already holds. One forward pass is enough because the lists rise by
  // issue.
  for (size_t source = 0; source < answers.size(); ++source) {
    const std::vector<SourceDraw>& draws = answers[source].draws;
    while (next[source] < draws.size() && draws[next[source]].issue <= after) ++next[source];
  }
  uint32_t previous = after;
  for (;;) {
    // The maximum serves as the mark for "no list has a draw left"; issues of seven digits stay
    // far below it.
    uint32_t issue = std::numeric_limits<uint32_t>::max();
    for (size_t source = 0; source < answers.size(); ++source)
      if (next[source] < answers[source].draws.size())
        issue = std::min(issue, answers[source].draws[next[source]].issue);
    if (issue == std::numeric_limits<uint32_t>::max()) break;

    const SourceDraw* first = nullptr;
    size_t firstSource = 0;
    size_t givers = 0;
    std::string disagreement;
    // Each source that gives this issue moves on by one, while the others wait at their later
    // issue. Comparing with the first giver alone suffices: if all equal it, they equal each
    // other.
    for (size_t source = 0; source < answers.size(); ++source) {
      const std::vector<SourceDraw>& draws = answers[source].draws;
      if (next[source] >= draws.size() || draws[next[source]].issue != issue) continue;
      const SourceDraw& draw = draws[next[source]++];
      ++givers;
      if (first == nullptr) {
        first = &draw;
        firstSource = source;
      } else if (draw.straight != first->straight && disagreement.empty()) {
        disagreement = issueText(issue) + "期：" + answers[firstSource].name + "为" +
                       first->straightText() + "，" + answers[source].name + "为" +
                       draw.straightText() + "，两者不同" + stoppedAt(previous);
      }
    }
    if (!disagreement.empty()) {
      checked.stop = std::move(disagreement);
      break;
    }
    // With 2026010 kept and 2026012 the smallest waiting issue, the walk ends here. After a 000
    // start the missing issue is certain, so the text names it.
    if (!followsInHistory(previous, issue)) {
      checked.stop = (previous % 1000 == 0 ? "缺少" + issueText(previous + 1) + "期"
                                           : issueText(previous) + "期之后缺期") +
                     "（来源中的下一期是" + issueText(issue) + "期）" + stoppedAt(previous);
      break;
    }
    checked.draws.push_back(*first);
    // Exactly one counter rises per kept draw, so the parts in the report add up to its total.
    if (givers >= 3)
      ++checked.byThree;
    else if (givers == 2)
      ++checked.byTwo;
    else
      ++checked.onlyFrom[firstSource];
    previous = issue;
  }
  return checked;
}

std::string crossCheckReport(const CrossCheckedDraws& checked,
                             const std::vector<SourceAnswer>& answers) {
  std::vector<std::string> lines;
  if (!checked.draws.empty()) {
    std::vector<std::string> parts;
    if (checked.byThree > 0) parts.push_back("三个来源一致 " + countText(checked.byThree));
    if (checked.byTwo > 0) parts.push_back("两个来源一致 " + countText(checked.byTwo));
    for (size_t source = 0; source < answers.size(); ++source) {
      if (checked.onlyFrom[source] > 0)
        parts.push_back("仅" + answers[source].name + " " + countText(checked.onlyFrom[source]));
    }
    std::string line = "新增 " + countText(checked.draws.size()) + "：";
    for (size_t i = 0; i < parts.size(); ++i) line += (i > 0 ? "，" : "") + parts[i];
    lines.push_back(line + "。");
  }
  if (!checked.stop.empty()) lines.push_back(checked.stop);
  for (const SourceAnswer& answer : answers)
    if (answer.asked && !answer.failure.empty())
      lines.push_back(answer.name + "未能读取：" + answer.failure +
                      (answer.failure.ends_with("。") ? "" : "。"));
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

bool everySourceFailed(const std::vector<SourceAnswer>& answers) {
  bool anyOn = false;
  for (const SourceAnswer& answer : answers) {
    if (!answer.on) continue;
    anyOn = true;
    // One source that answered, or was skipped by a cancel, makes the result false; so does having
    // no source on.
    if (!answer.asked || answer.failure.empty()) return false;
  }
  return anyOn;
}

}  // namespace tolvane
