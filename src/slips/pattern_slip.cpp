/*
 * Makes slips from patterns, either one at a time or for all marked rows of the grid. Both routes
 * resolve the item name and label to a membership, collect its numbers against the latest draw and
 * format them as slip text. The single route stores its slip at once; the grid route queues the
 * texts, commits them together and lists only the slips whose files were written. A row that
 * cannot be made leaves a note and does not stop the others.
 */
#include "slips/pattern_slip.h"

#include <algorithm>
#include <chrono>

#include "files/elapsed_text.h"
#include "files/file_batch.h"
#include "files/number_text.h"
#include "grid/stats_grid_selection.h"
#include "slips/slip_name.h"

namespace tolvane {
namespace {

// The result is a view and not a copy, so the history must stay unchanged while it is used. An
// empty history has no latest draw to ask for.
std::optional<std::string_view> latestStraight(const DrawHistory& history) {
  if (history.empty()) return std::nullopt;
  return history.latest().straight;
}

std::string unknownPatternMessage(std::string_view itemName, std::string_view label) {
  // resolve returns nothing for a bad item name and for a bad label alike, so the name is checked
  // again here to tell the user which one was wrong.
  if (!recogniseItemName(itemName)) {
    return "“" + std::string(itemName) + "”不是组合形态，不能生成投注单。";
  }
  return "“" + std::string(label) + "”不是组合形态“" + std::string(itemName) +
         "”的组合项目，不能生成投注单。";
}

Outcome writePatternSlip(SlipList& list, const ProgramFolder& folder, const DrawHistory& history,
                         const std::string& issue, const PatternMembership& membership,
                         long long count, const SlipAuthor& author) {
  const auto numbers = patternSlipNumbers(membership, latestStraight(history));
  return storeSlip(list, folder, patternSlipName(issue, membership.item().name, membership.label()),
                   patternSlipText(issue, membership, count, numbers, author));
}

// The row's "所需注数" as the slip's count; nothing when it is no count a
// pattern can have (negative, beyond the straight numbers, or too large to
// be a number at all).
std::optional<long long> checkedCount(const std::string& text) {
  // Text that starts with no number reads as 0, which is within the range and passes.
  const double value = leadingNumber(text);
  // The range is tested while the value is still a double, because converting one too large for
  // long long is undefined.
  if (!(value >= 0 && value <= static_cast<double>(kLargestSlipCount))) return std::nullopt;
  // A fraction is cut off, not rounded: 12.7 becomes 12.
  return static_cast<long long>(value);
}

std::string wrongCountMessage(std::string_view itemName, std::string_view label,
                              std::string_view count) {
  return "“" + std::string(itemName) + "→" + std::string(label) + "”的所需注数“" +
         std::string(count) + "”不是0到" + std::to_string(kLargestSlipCount) +
         "之间的注数，未生成投注单。";
}

std::string joinNotes(const std::vector<std::string>& notes) {
  std::string text;
  for (const auto& note : notes) text += (text.empty() ? "" : "\r\n") + note;
  return text;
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

Outcome makePatternSlip(SlipList& list, const ProgramFolder& folder, const DrawHistory& history,
                        const std::string& issue, const std::string& itemName,
                        const std::string& label, std::optional<long long> count,
                        const RandomGroupings& groupings, const SlipAuthor& author) {
  const auto membership = PatternMembership::resolve(itemName, label, groupings);
  if (!membership) return Outcome::refusal(unknownPatternMessage(itemName, label));
  // A count given by the caller wins over the pattern's own, even when it is 0.
  return writePatternSlip(list, folder, history, issue, *membership,
                          count.value_or(membership->required()), author);
}

Outcome saveSelectedAsSlips(const StatsGrid& grid, const DrawHistory& history, SlipList& list,
                            const ProgramFolder& folder, const SaveSlipsRequest& request) {
  const auto start = std::chrono::steady_clock::now();
  const std::string issue = targetIssue(history, request.currentYear);
  Outcome outcome = Outcome::done(SoundCue::Success);

  // The slips are made first and written together at the end: one flush to
  // disk for all of them instead of one a slip.
  std::vector<std::string> names;
  TextFileBatch files;
  // Queues a file and its name together, so that names[i] and the i-th file of the batch are the
  // same slip. A refused name enters neither and leaves a note.
  const auto plan = [&](std::string name, std::string text) {
    if (Outcome unsafe = slipNameRefusal(name); unsafe.refused) {
      outcome.notes.push_back(std::move(unsafe.message));
      return;
    }
    // The path must be built from name before the next line moves name away.
    files.add(folder.slipFile(name), std::move(text), NameRule::OwnFileOnly);
    names.push_back(std::move(name));
  };

  // The ball panel's slip is queued ahead of the rows, so it comes first among the new slips. If
  // it is refused, the rows are still worked through.
  if (request.ballPanel && wantsPositionCompoundSlip(*request.ballPanel)) {
    const PositionDigits& digits = *request.ballPanel;
    if (Outcome refusal = positionCompoundRefusal(digits); refusal.refused) {
      outcome.notes.push_back(std::move(refusal.message));
    } else {
      plan(positionCompoundSlipName(issue, digits.first, digits.second, digits.third),
           positionCompoundSlipText(issue, digits, request.author));
    }
  }
  const auto marked = static_cast<size_t>(std::count_if(
      grid.rows().begin(), grid.rows().end(), [](const auto& row) { return isRowSelected(row); }));
  // One step a marked row, and one for writing the files.
  const size_t steps = marked + 1;
  // With 3 marked rows steps is 4: the rows report 1 to 3 of 4, and the finished write reports 4
  // of 4.
  size_t done = 0;
  for (const auto& row : grid.rows()) {
    if (!isRowSelected(row)) continue;
    // Cells 1, 2 and 4 are read as item name, label and count without a size check, so a row needs
    // at least five cells.
    const std::string& itemName = row.cells[1];
    const std::string& label = row.cells[2];
    const auto membership = PatternMembership::resolve(itemName, label, request.groupings);
    const auto count = checkedCount(row.cells[4]);
    // The pattern is judged before the count, so a row with both wrong gets a single note.
    if (!membership) {
      outcome.notes.push_back(unknownPatternMessage(itemName, label));
    } else if (!count) {
      outcome.notes.push_back(wrongCountMessage(itemName, label, row.cells[4]));
    } else {
      plan(patternSlipName(issue, membership->item().name, membership->label()),
           patternSlipText(issue, *membership, *count,
                           patternSlipNumbers(*membership, latestStraight(history)),
                           request.author));
    }
    request.control.report(static_cast<int>(++done), static_cast<int>(steps));
  }

  // This is the last point where a stop is heeded: the queued files are dropped before the commit
  // and the slip list is untouched. The notes gathered so far are dropped too.
  if (request.control.isCancelled()) return Outcome::stopped();
  const std::vector<WriteResult> written = files.commit();
  for (size_t i = 0; i < names.size(); ++i) {
    // The results are read in the order the files were added. A failed write skips the rest of
    // this step, so its name reaches neither the list nor newSlips.
    if (!written[i]) {
      outcome.notes.push_back(written[i].message());
      continue;
    }
    list.addOrSelect(names[i]);
    outcome.newSlips.push_back(names[i]);
  }
  request.control.report(static_cast<int>(steps), static_cast<int>(steps));

  // When at least one slip was made, message stays empty and the failures are found only in notes.
  if (outcome.newSlips.empty()) {
    // Rows were marked but none could be made: the reasons, not a request
    // to mark one.
    outcome.message = outcome.notes.empty()
                          ? "你至少要勾选一个组合项目！"
                          : "勾选的组合项目都未能生成投注单：\r\n" + joinNotes(outcome.notes);
  }
  outcome.statusText = "■随机组号用时：" + elapsedText(start, std::chrono::steady_clock::now());
  return outcome;
}

}  // namespace tolvane
