/*
 * Judges whether a year of draws stopped short by comparing its last sequence number with the
 * lengths of other years. yearEndGaps walks the new issues and, where the year changes, hands the
 * issue before the change to yearEndGap. That function counts the draws of each year from the
 * history alone, then sets the verdict, the expected length and the Chinese text.
 */
#include "history/year_end_gap.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <map>

namespace tolvane {
namespace {

// Draws per year, by position: a year's line holds draws 001 onwards.
std::map<uint32_t, size_t> drawsPerYear(const DrawHistory& history) {
  std::map<uint32_t, size_t> years;
  for (const DrawRecord& draw : history.draws()) {
    uint32_t year = 0;
    const std::string_view issue = draw.issue;
    // The parse below reads exactly four characters, so a shorter issue would be read past its
    // end.
    if (issue.size() < 4) continue;
    const auto [end, error] = std::from_chars(issue.data(), issue.data() + 4, year);
    if (error == std::errc()) ++years[year];
  }
  return years;
}

std::string issueText(uint32_t year, size_t sequence) {
  std::string number = std::to_string(sequence);
  // Pads to three digits: 2025 and 7 give "2025007". The min keeps the unsigned subtraction from
  // wrapping for longer numbers.
  return std::to_string(year) + std::string(3 - std::min<size_t>(3, number.size()), '0') + number;
}

}  // namespace

YearEndGap yearEndGap(const DrawHistory& history, uint32_t lastOfYear) {
  YearEndGap gap;
  gap.lastIssue = lastOfYear;
  const uint32_t year = lastOfYear / 1000;
  const size_t draws = lastOfYear % 1000;
  std::map<uint32_t, size_t> complete = drawsPerYear(history);
  // The latest year may still be running, and its low count would drag the minimum down.
  if (!complete.empty()) complete.erase(std::prev(complete.end()));
  complete.erase(year);
  if (complete.empty()) return gap;

  const auto shortest =
      std::min_element(complete.begin(), complete.end(),
                       [](const auto& a, const auto& b) { return a.second < b.second; });
  std::vector<std::pair<uint32_t, size_t>> nearest(complete.begin(), complete.end());
  // Signed casts keep the difference from wrapping for earlier years. The stable sort leaves the
  // earlier of two equally distant years first, which decides who stays among the six.
  std::stable_sort(nearest.begin(), nearest.end(), [year](const auto& a, const auto& b) {
    return std::abs(static_cast<long>(a.first) - static_cast<long>(year)) <
           std::abs(static_cast<long>(b.first) - static_cast<long>(year));
  });
  constexpr size_t kYearsCompared = 6;
  nearest.resize(std::min(nearest.size(), kYearsCompared));
  std::vector<size_t> lengths;
  for (const auto& [ignored, length] : nearest) lengths.push_back(length);
  std::sort(lengths.begin(), lengths.end());
  // Lower median: six lengths give index 2, the third smallest.
  const size_t usual = lengths[(lengths.size() - 1) / 2];

  const std::string ended = std::to_string(year) + "年只到" + issueText(year, draws) + "期";
  // The median is never below the minimum, so the stricter test must come first.
  if (draws < shortest->second) {
    gap.verdict = YearEnd::Missing;
    gap.expected = shortest->second;
    gap.text = ended + "，比历史数据中期数最少的一年（" + std::to_string(shortest->first) + "年，" +
               std::to_string(shortest->second) + " 期）还少：" + issueText(year, draws + 1) +
               "期起至年末缺期";
  } else if (draws < usual) {
    gap.verdict = YearEnd::Doubtful;
    gap.expected = usual;
    gap.text = ended + "，而前后几年每年有 " + std::to_string(usual) + " 期左右：可能缺少" +
               issueText(year, draws + 1) + "期" +
               (usual > draws + 1 ? "至" + issueText(year, usual) + "期" : std::string());
  }
  return gap;
}

YearEndCheck yearEndGaps(const DrawHistory& history, const std::vector<uint32_t>& newIssues) {
  YearEndCheck check;
  check.stopAt = newIssues.size();
  uint32_t previous = 0;
  if (!history.empty()) {
    const std::string& latest = history.latest().issue;
    std::from_chars(latest.data(), latest.data() + latest.size(), previous);
  }
  for (size_t i = 0; i < newIssues.size(); ++i) {
    const uint32_t issue = newIssues[i];
    // Zero means there is no earlier issue to judge. Division drops the sequence: 2025340 gives
    // 2025 and 2026001 gives 2026.
    if (previous != 0 && issue / 1000 != previous / 1000) {
      YearEndGap gap = yearEndGap(history, previous);
      if (gap.verdict == YearEnd::Missing) {
        check.missing = std::move(gap);
        check.stopAt = i;
        return check;
      }
      if (gap.verdict == YearEnd::Doubtful) check.doubtful.push_back(std::move(gap));
    }
    previous = issue;
  }
  return check;
}

}  // namespace tolvane
