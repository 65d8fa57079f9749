/*
 * Reads the latest issue's leading digits as a number and adds one, giving an empty text when they
 * do not form a number that fits.
 */
#include "history/draw_history.h"

#include <charconv>

namespace tolvane {

std::string DrawHistory::nextIssueNumber() const {
  if (draws_.empty()) return {};
  const std::string& issue = draws_.back().issue;
  long long value = 0;
  const auto [end, error] = std::from_chars(issue.data(), issue.data() + issue.size(), value);
  if (error != std::errc()) return {};
  return std::to_string(value + 1);
}

}  // namespace tolvane
