#include "slips/pattern_slip.h"

#include <chrono>

#include "files/elapsed_text.h"
#include "slips/leading_number.h"
#include "slips/slip_name.h"
#include "slips/stats_grid_selection.h"

namespace tolvane {
namespace {

std::optional<std::string_view> latestStraight(const DrawHistory& history) {
  if (history.empty()) return std::nullopt;
  return history.latest().straight;
}

std::string unknownPatternMessage(std::string_view itemName, std::string_view label) {
  if (!recogniseItemName(itemName)) {
    return "“" + std::string(itemName) + "”不是组合形态，不能生成投注单。";
  }
  return "“" + std::string(label) + "”不是组合形态“" + std::string(itemName) +
         "”的组合项目，不能生成投注单。";
}

OperationOutcome writePatternSlip(SlipList& list, const ProgramFolder& folder,
                                  const DrawHistory& history, const std::string& issue,
                                  const PatternMembership& membership, long long count,
                                  const SlipAuthor& author) {
  const auto numbers = patternSlipNumbers(membership, latestStraight(history));
  return storeSlip(list, folder, patternSlipName(issue, membership.item().name, membership.label()),
                   patternSlipText(issue, membership, count, numbers, author));
}

}  // namespace

std::string patternSlipText(const std::string& issue, const PatternMembership& membership,
                            long long count, const std::vector<std::string>& numbers,
                            const SlipAuthor& author) {
  SlipFileContent content;
  content.issue = issue;
  content.itemText = membership.item().name + "→" + membership.label();
  content.straight = membership.item().isStraight();
  content.count = count;
  content.numbers = numbers;
  return slipFileText(content, author);
}

OperationOutcome makePatternSlip(SlipList& list, const ProgramFolder& folder,
                                 const DrawHistory& history, const std::string& issue,
                                 const std::string& itemName, const std::string& label,
                                 std::optional<long long> count, const RandomGroupings& groupings,
                                 const SlipAuthor& author) {
  const auto membership = PatternMembership::resolve(itemName, label, groupings);
  if (!membership) return OperationOutcome::refusal(unknownPatternMessage(itemName, label));
  return writePatternSlip(list, folder, history, issue, *membership,
                          count.value_or(membership->required()), author);
}

OperationOutcome saveSelectedAsSlips(const StatsGrid& grid, const DrawHistory& history,
                                     SlipList& list, const ProgramFolder& folder,
                                     const SaveSlipsRequest& request) {
  const auto start = std::chrono::steady_clock::now();
  const std::string issue = targetIssue(history, request.currentYear);
  OperationOutcome outcome = OperationOutcome::done(kCueSuccess);
  auto take = [&outcome](const OperationOutcome& made) {
    if (made.refused) {
      outcome.notes.push_back(made.message);
      return;
    }
    outcome.newSlips.insert(outcome.newSlips.end(), made.newSlips.begin(), made.newSlips.end());
  };

  if (request.ballPanel && wantsPositionCompoundSlip(*request.ballPanel)) {
    take(makePositionCompoundSlip(list, folder, issue, *request.ballPanel, request.author));
  }
  for (const auto& row : grid.rows()) {
    if (!isRowSelected(row)) continue;
    const std::string& itemName = row.cells[1];
    const std::string& label = row.cells[2];
    const auto membership = PatternMembership::resolve(itemName, label, request.groupings);
    if (!membership) {
      outcome.notes.push_back(unknownPatternMessage(itemName, label));
      continue;
    }
    const auto count = static_cast<long long>(leadingNumber(row.cells[4]));
    take(writePatternSlip(list, folder, history, issue, *membership, count, request.author));
  }
  if (outcome.newSlips.empty()) outcome.message = "你至少要勾选一个组合项目！";
  outcome.statusText = "■随机组号用时：" + elapsedText(start, std::chrono::steady_clock::now());
  return outcome;
}

}  // namespace tolvane
